#include "shell/program_options.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

std::string word_folder_problem(std::string_view folder) {
    std::string text = "cannot use word folder ";
    text += folder;
    text += ": ";
    struct stat info {};
    const std::string path(folder);
    if (path.empty()) {
        text += std::strerror(ENOENT);
    } else if (::stat(path.c_str(), &info) != 0) {
        text += std::strerror(errno);
    } else if (!S_ISDIR(info.st_mode)) {
        text += std::strerror(ENOTDIR);
    } else {
        return {};
    }
    return text;
}

LongOption split_long_option(std::string_view arg) {
    const auto eq = arg.find('=');
    if (!arg.starts_with("--") || eq == std::string_view::npos) return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

std::optional<std::string_view> long_option_value(const LongOption& option,
                                                  std::span<const std::string_view> args, std::size_t& k) {
    if (option.value) return option.value;
    if (k + 1 >= args.size()) return std::nullopt;
    return args[++k];
}

void write_usage_problem(std::FILE* err, std::string_view problem, std::string_view usage) {
    std::fprintf(err, "versifier: %.*s; %.*s\n", static_cast<int>(problem.size()), problem.data(),
                 static_cast<int>(usage.size()), usage.data());
}

bool word_folder_usable(std::string_view folder, std::FILE* err) {
    const std::string fault = word_folder_problem(folder);
    if (fault.empty()) return true;
    std::fprintf(err, "versifier: %s\n", fault.c_str());
    return false;
}

std::optional<ProgramOptions> parse_program_options(std::span<const std::string_view> args,
                                                    std::string& problem) {
    ProgramOptions options;
    bool have_folder = false;
    const auto refuse = [&problem](std::string text) {
        problem = std::move(text);
        problem += "; ";
        problem += USAGE_LINE;
        return std::nullopt;
    };
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string_view arg = args[k];
        if (!arg.starts_with("--")) {
            options.screen_options.push_back(arg);
            continue;
        }
        const LongOption option = split_long_option(arg);
        const std::string_view name = option.name;
        if (name == "--seed") return refuse("--seed goes with --print N");
        if (name == "--no-mouse") {
            if (option.value) return refuse("--no-mouse takes no value");
            options.mouse = false;
            continue;
        }
        if (name != "--words") return refuse("unknown option '" + std::string(name) + "'");
        if (have_folder) return refuse("--words given twice");
        const std::optional<std::string_view> value = long_option_value(option, args, k);
        if (!value) return refuse("--words needs a folder");
        options.word_folder = *value;
        have_folder = true;
    }
    if (have_folder) {
        if (std::string fault = word_folder_problem(options.word_folder); !fault.empty()) {
            problem = std::move(fault);
            return std::nullopt;
        }
    }
    return options;
}
