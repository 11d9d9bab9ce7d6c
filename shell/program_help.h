// The texts of --help and --version.
#pragma once

#include <string_view>

inline constexpr std::string_view VERSIFIER_VERSION = "versifier 1.0";

std::string_view program_usage();

// The line that follows the word-file messages on standard error once the
// terminal is given back: what to do about a word file that cannot be opened.
std::string_view word_files_hint();
