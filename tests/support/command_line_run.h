// The interactive program's frame run as the entry runs it: the arguments
// read once by the command line's parser, then versifier_run. A refused
// argument ends the run as the entry ends it, before the screen starts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/program_exit.h"
#include "shell/program_entry.h"
#include "shell/program_options.h"
#include "shell/session.h"

inline int16_t run_versifier_with(Session& session, std::span<const std::string_view> args) {
    std::string problem;
    const std::optional<CommandLine> line = parse_command_line(args, problem);
    if (!line) program_exit(STATUS_USAGE, "versifier: " + problem + "\n");
    return versifier_run(session, *line);
}
