// The texts of --help and --version.
#pragma once

#include <string_view>

inline constexpr std::string_view VERSIFIER_VERSION = "versifier 1.0";

std::string_view program_usage();
