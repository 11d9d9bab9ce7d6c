// Running the whole interactive program on the in-memory back end from random
// keys, for the key storm and the whole-program fuzz target. Header only.
//
// Containment: the program writes one kind of file, the output file, under a
// name typed at "Out file". The harness runs it in a scratch directory holding
// a small vocabulary and never hands it a '/' key (sanitize_key turns it into
// '\\'), so every name the program can be given is a plain name inside that
// directory. After each run reset_workspace removes whatever the run created and
// restores any word file the run appended lines to, so runs never accumulate.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "shell/program_entry.h"
#include "shell/session.h"
#include "support/fixture_words.h"
#include "support/window_invariants.h"
#include "platform/memory_platform.h"
#include "base/program_exit.h"

// The vocabulary every run starts from.
inline const FixtureWordFiles& harness_word_files() {
    return fixture_word_files("few_words");
}

// Never a path separator: a typed name stays inside the current directory.
inline uint8_t sanitize_key(uint8_t key) {
    return key == '/' ? static_cast<uint8_t>('\\') : key;
}

inline bool is_harness_word_file(const std::string& name) {
    for (const auto& [file, words] : harness_word_files()) {
        if (name == file) return true;
    }
    return false;
}

// Writes the vocabulary into dir (which must exist).
inline void write_harness_vocabulary(const std::filesystem::path& dir) {
    for (const auto& [file, words] : harness_word_files()) write_file_bytes(dir / file, words);
}

// Removes everything in dir but the word files, and rewrites a word file whose
// contents changed. Returns the total size of the files it removed.
inline std::uintmax_t reset_workspace(const std::filesystem::path& dir) {
    std::uintmax_t removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (is_harness_word_file(name) && entry.is_regular_file(ec)) continue;
        if (entry.is_regular_file(ec)) removed += entry.file_size(ec);
        std::filesystem::remove_all(entry.path(), ec);
    }
    for (const auto& [file, words] : harness_word_files()) {
        if (read_file_bytes(dir / file) != words) write_file_bytes(dir / file, words);
    }
    return removed;
}

// How the program is set up before it starts: the simulated adapter.
struct HarnessMachine {
    int16_t start_mode = 3;
    bool has_ega = true;
    bool multitasking_host = false;
};

struct HarnessRun {
    std::size_t key_reads = 0;  // reads of the keyboard, input ended included
    std::size_t keys_left = 0;  // scripted keys never read
    bool exited = false;        // ended through program_exit
    int exit_status = 0;
    int16_t result = 0;               // run_shell's result when it returned
    std::uintmax_t output_bytes = 0;  // bytes of the files the run created
    std::string problem;              // first broken invariant, "" for none
};

// After input has ended every widget reads Esc, so the program must be gone
// within a few reads; this many means it is not.
inline constexpr std::size_t HARNESS_READS_AFTER_END = 1000;

// Runs versifier_run with these options over the scripted keys and mouse
// events (each key passed through sanitize_key) in the current directory, which must hold the
// harness vocabulary; checks the window stack and the drawing state at every
// key read and the cell memory beyond the screen every 1024 reads and at the
// end. Stops at the first problem.
inline HarnessRun run_program_on_keys(std::span<const std::string_view> args,
                                      std::span<const ScriptedKey> keys, const HarnessMachine& machine = {}) {
    struct Stop {};
    constexpr uint8_t kCanary = 0xA5;
    HarnessRun run;
    Platform p;
    p.mode = machine.start_mode;
    p.has_ega = machine.has_ega;
    p.multitasking_host = machine.multitasking_host;
    for (const ScriptedKey& k : keys)
        p.keys.push_back(ScriptedKey{sanitize_key(k.byte), k.typed_ahead, k.mouse});
    auto session = std::make_unique<Session>();
    session_init(*session, p);
    session->poem.clock = [] { return std::time_t{20240611}; };
    bool canary_set = false;
    std::size_t reads_after_end = 0;
    auto fail = [&](std::string problem) {
        run.problem = std::move(problem);
        throw Stop{};
    };
    p.on_key_read = [&] {
        ++run.key_reads;
        std::string problem = window_stack_problem(session->tk);
        if (problem.empty()) problem = drawing_problem(session->tk, p);
        if (problem.empty() && canary_set && run.key_reads % 1024 == 0 && !beyond_screen_intact(p, kCanary)) {
            problem = "cell memory beyond the screen written";
        }
        if (!problem.empty()) fail("at key read " + std::to_string(run.key_reads) + ": " + problem);
        if (p.keys.empty() && ++reads_after_end > HARNESS_READS_AFTER_END) {
            fail("input ended but the program keeps reading keys");
        }
    };
    try {
        program_start(*session, args);
        fill_beyond_screen(p, kCanary);
        canary_set = true;
        run.result = run_shell(*session);
    } catch (const ProgramExit& exit) {
        run.exited = true;
        run.exit_status = exit.status;
    } catch (const Stop&) {
    }
    p.on_key_read = nullptr;
    if (run.problem.empty() && !beyond_screen_intact(p, kCanary))
        run.problem = "cell memory beyond the screen written";
    if (run.problem.empty()) {
        const std::string problem = window_stack_problem(session->tk);
        if (!problem.empty() && !run.exited) run.problem = "at the end: " + problem;
    }
    run.keys_left = p.keys.size();
    return run;
}
