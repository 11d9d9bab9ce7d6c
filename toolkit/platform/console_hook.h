// Lets a back end observe every byte that goes through the console writer
// (console.cpp). The default does nothing; the in-memory back end keeps a
// transcript of it.
#pragma once

#include <string_view>

struct Platform;

void platform_console_note(Platform& p, std::string_view text);
