/*
 * Turns the one-letter arguments into a set of optional values, then writes those into the
 * toolkit's screen settings. Parsing touches no screen state, so an option not given leaves its
 * setting alone until the final size clamp.
 */
#include "shell/command_line.h"

#include <string>

#include "base/decimal.h"
#include "toolkit/text_routines.h"

int16_t option_number(std::string_view arg) {
    std::string digits;
    text_substring(arg, digits, 2, 4);
    // Four characters hold at most 9999 and at least -999, so the cast cannot overflow; "R=12345"
    // gives 1234.
    return static_cast<int16_t>(text_to_number(digits));
}

ScreenOptions read_screen_options(std::span<const std::string_view> args) {
    ScreenOptions options;
    for (std::string_view arg : args) {
        if (arg.empty()) continue;
        const int16_t number = option_number(arg);
        switch (arg[0]) {
            case 'S':
            case 's':
                // A negative number wraps to the top of the unsigned range: "S=-1" gives 65535.
                if (number != 0) options.segment = static_cast<uint16_t>(number);
                break;
            case 'O':
            case 'o':
                if (number != 0) options.offset = static_cast<uint16_t>(number);
                break;
            case 'R':
            case 'r':
                // A number that doesn't count leaves an earlier one standing: "R=50" then "R=x"
                // keeps 50.
                if (number > 0) options.rows = number;
                break;
            case 'C':
            case 'c':
                if (number > 0) options.cols = number;
                break;
            case 'B':
            case 'b':
                options.black_and_white = true;
                break;
            case 'N':
            case 'n':
                options.no_snow_guard = true;
                break;
            default:
                break;
        }
    }
    return options;
}

void apply_options(Toolkit& tk, const ScreenOptions& options) {
    ScreenConfig& cfg = tk.cfg;
    if (options.rows) cfg.screen_rows = *options.rows;
    if (options.cols) cfg.screen_cols = *options.cols;
    if (options.black_and_white) video_set_mode(tk, 2);
    if (options.no_snow_guard) cfg.snow_check = false;
    if (options.segment) cfg.video_segment = *options.segment;
    if (options.offset) cfg.video_offset = *options.offset;
    // Comes last because the row limit depends on the final column count: 200 columns allow 163
    // rows.
    video_clamp_size(cfg);
}
