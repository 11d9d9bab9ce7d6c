#include "shell/command_line.h"

#include <string>

#include "base/decimal.h"
#include "toolkit/text_routines.h"

int16_t option_number(std::string_view arg) {
    std::string digits;
    text_substring(arg, digits, 2, 4);
    return static_cast<int16_t>(text_to_number(digits));
}

void apply_options(Toolkit& tk, std::span<const std::string_view> args) {
    ScreenConfig& cfg = tk.cfg;
    uint16_t segment = cfg.video_segment;
    uint16_t offset = cfg.video_offset;
    for (std::string_view arg : args) {
        if (arg.empty()) continue;
        const int16_t number = option_number(arg);
        switch (arg[0]) {
            case 'S':
            case 's':
                if (number != 0) segment = static_cast<uint16_t>(number);
                break;
            case 'O':
            case 'o':
                if (number != 0) offset = static_cast<uint16_t>(number);
                break;
            case 'R':
            case 'r':
                if (number > 0) cfg.screen_rows = number;
                break;
            case 'C':
            case 'c':
                if (number > 0) cfg.screen_cols = number;
                break;
            case 'B':
            case 'b':
                video_set_mode(tk, 2);
                break;
            case 'N':
            case 'n':
                cfg.snow_check = false;
                break;
            default:
                break;
        }
    }
    cfg.video_segment = segment;
    cfg.video_offset = offset;
    video_clamp_size(cfg);
}

bool options_set_screen_size(std::span<const std::string_view> args) {
    for (std::string_view arg : args) {
        if (arg.empty()) continue;
        const char letter = arg[0];
        const bool size_letter = letter == 'R' || letter == 'r' || letter == 'C' || letter == 'c';
        if (size_letter && option_number(arg) > 0) return true;
    }
    return false;
}
