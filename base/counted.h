// A count with its noun: "1 line", "3 lines".
#pragma once

#include <string>
#include <string_view>

inline std::string counted(long long n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}
