// The texts of --help and --version.
#pragma once

#include <string>
#include <string_view>

// The number comes from the build (the project's version).
inline constexpr std::string_view VERSIFIER_VERSION = "versifier " VERSIFIER_VERSION_NUMBER;

// The key part comes from the widgets' key tables.
std::string program_usage();
