// The keys part of `versifier --help`, from the key tables of the widgets.
#pragma once

#include <string>

// The "Keys" heading and one entry for each kind of screen, wrapped to the
// width of the help text; ends with a line end.
std::string keys_help();
