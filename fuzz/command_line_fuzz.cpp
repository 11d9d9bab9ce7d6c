// Fuzz target: the option parser over any argument vector (the input split at
// NUL bytes). It never fails, keeps the screen to 3..200 columns and
// rows x columns <= 32767, reads an option's number from its third to sixth
// characters only, and settles on what a plain reading of the options gives.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command_line.h"
#include "platform/memory_platform.h"
#include "toolkit/screen_config.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "option parser: %s\n", what);
        std::abort();
    }
}

// The number as the option's characters 3 to 6 spell it: white space, a sign, digits.
int model_number(std::string_view arg) {
    const std::string_view digits = arg.size() > 2 ? arg.substr(2, 4) : std::string_view();
    std::size_t i = 0;
    while (i < digits.size() && (digits[i] == ' ' || (digits[i] >= '\t' && digits[i] <= '\r'))) ++i;
    int sign = 1;
    if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) sign = digits[i++] == '-' ? -1 : 1;
    int value = 0;
    while (i < digits.size() && digits[i] >= '0' && digits[i] <= '9')
        value = value * 10 + (digits[i++] - '0');
    return sign * value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    for (std::size_t at = 0; at <= bytes.size() && args.size() < 64;) {
        const std::size_t end = std::min(bytes.find('\0', at), bytes.size());
        args.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }

    Platform platform;
    Toolkit tk;
    tk.platform = &platform;
    video_start(tk);
    int rows = tk.cfg.screen_rows;
    int cols = tk.cfg.screen_cols;
    bool mode_two = false;
    bool snow_off = false;
    for (std::string_view arg : args) {
        const int n = model_number(arg);
        check(option_number(arg) == n, "number read differently");
        check(option_number(arg.substr(0, 6)) == n, "number read past the sixth character");
        if (arg.empty()) continue;
        switch (arg[0] | 0x20) {
            case 'r':
                if (n > 0) rows = n;
                break;
            case 'c':
                if (n > 0) cols = n;
                break;
            case 'b':
                mode_two = true;
                break;
            case 'n':
                snow_off = true;
                break;
            default:
                break;
        }
    }
    cols = std::min(std::max(cols, 3), 200);
    rows = std::min(std::max(rows, 3), 32767 / cols);

    apply_options(tk, read_screen_options(args));
    const ScreenConfig& cfg = tk.cfg;
    check(cfg.screen_cols >= 3 && cfg.screen_cols <= MAX_SCREEN_COLS, "columns out of 3..200");
    check(cfg.screen_rows >= 3 && cfg.screen_rows * cfg.screen_cols <= 32767, "rows out of range");
    check(cfg.screen_rows == rows && cfg.screen_cols == cols, "size differs from the options");
    check(!mode_two || (cfg.video_mode == 2 && platform.mode == 2), "B did not switch to mode 2");
    check(!snow_off || cfg.snow_check == 0, "N left the snow check on");

    // The start-up that follows keeps the size and fits it in the cell memory.
    win_init_base(tk);
    check(cfg.screen_rows == rows && cfg.screen_cols == cols, "start-up changed the size");
    check(static_cast<std::size_t>(cfg.screen_rows) * static_cast<std::size_t>(cfg.screen_cols) * 2 <=
              memory_shown_cells(platform).size(),
          "screen larger than the cell memory");
    return 0;
}
