// The terminal database's string language: expanding a capability with its
// parameters (what tparm does) and dropping its padding. Pure: no terminal
// library, no terminal.
#pragma once

#include <string>
#include <string_view>

// Expands a parameterised terminfo string with up to two parameters (the
// %-escapes of terminfo: %p %d %o %x %X %s %c %i %{n} %'c %+ %- %* %/ %m %& %|
// %^ %= %< %> %! %~ %A %O %P %g %? %t %e %; %% and printf-like flags and
// widths). Padding marks in it are dropped, as terminal_strip_padding
// drops them.
std::string terminal_expand(std::string_view cap, int p1 = 0, int p2 = 0);

// The string without its padding marks ("$<5>", "$<2*>", "$<50/>",
// "$<1.5*/>"): they ask for delays that a pseudo-terminal or a fast line does
// not need, so they are never sent, neither as text nor as delay characters.
// A "$<" that does not begin a well-formed padding mark is kept as text.
std::string terminal_strip_padding(std::string_view cap);
