// The pure pieces of the terminal back end: colours, cursor shapes and mouse
// reports (see terminal_mapping.h).
#include "platform/terminal_mapping.h"

#include <algorithm>
#include <array>

namespace {

// PC colour numbers (blue = 1, green = 2, red = 4) to the terminal's (red = 1,
// green = 2, blue = 4).
constexpr std::array<int16_t, 8> kPcToTerminal = {0, 4, 2, 6, 1, 5, 3, 7};

int foreground_count(ColourDepth depth) {
    return depth == ColourDepth::sixteen ? 16 : 8;
}

// Pairs are numbered background-major, then swapped so that white on black, the
// normal attribute, is pair 0 (the pair terminfo colour pairs begin with).
constexpr int kNormalPair = 7;

int16_t swap_normal(int index) {
    if (index == kNormalPair) return 0;
    if (index == 0) return kNormalPair;
    return static_cast<int16_t>(index);
}

}  // namespace

int16_t terminal_colour_of_pc(int pc_colour, ColourDepth depth) {
    const int16_t base = kPcToTerminal[static_cast<std::size_t>(pc_colour & 7)];
    if (depth == ColourDepth::sixteen && (pc_colour & 8) != 0) return static_cast<int16_t>(base + 8);
    return base;
}

int terminal_pair_count(ColourDepth depth) {
    if (depth == ColourDepth::none) return 1;
    return 8 * foreground_count(depth);
}

PairColours terminal_pair_colours(int16_t pair, ColourDepth depth) {
    if (depth == ColourDepth::none) return {};
    const int index = swap_normal(pair);
    const int fg_count = foreground_count(depth);
    return {terminal_colour_of_pc(index % fg_count, depth), terminal_colour_of_pc(index / fg_count, depth)};
}

CellStyle terminal_cell_style(uint8_t attr, ColourDepth depth, bool monochrome) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    CellStyle style;
    style.blink = (attr & 0x80) != 0;
    if (monochrome || depth == ColourDepth::none) {
        style.reverse = bg != 0;
        style.bold = (fg & 8) != 0;
        return style;
    }
    const int fg_count = foreground_count(depth);
    const int fg_index = depth == ColourDepth::sixteen ? fg : (fg & 7);
    style.pair = swap_normal(bg * fg_count + fg_index);
    style.bold = depth == ColourDepth::eight && (fg & 8) != 0;
    return style;
}

ColourDepth terminal_colour_depth(bool has_colours, int colours, int pairs) {
    if (!has_colours) return ColourDepth::none;
    if (colours >= 16 && pairs >= terminal_pair_count(ColourDepth::sixteen)) return ColourDepth::sixteen;
    if (colours >= 8 && pairs >= terminal_pair_count(ColourDepth::eight)) return ColourDepth::eight;
    return ColourDepth::none;
}

int terminal_cursor_visibility(int16_t start, int16_t end) {
    if (start >= 16 || start > end) return 0;
    if (start == 0) return 2;
    return 1;
}

namespace {

constexpr uint32_t kMouseCsi = '[';
constexpr uint32_t kSgrMark = '<';
constexpr uint32_t kOldMark = 'M';
constexpr std::size_t kOldLength = 5;  // "[M" and three bytes
constexpr uint32_t kOldOffset = 32;
constexpr int kButtonBits = 0x03;
constexpr int kMotionBit = 0x20;
constexpr int kWheelBit = 0x40;
constexpr int kExtraButtonBit = 0x80;
constexpr int kModifierBits = 0x1C;  // Shift, Alt, Ctrl
constexpr int kLeftButton = 0;
constexpr int kOldRelease = 3;
// The most digits an SGR report's number may have.
constexpr std::size_t kSgrDigitsMax = 5;

// The action of button code b; nothing for the buttons the program does not use.
std::optional<MouseAction> button_action(int b, bool release) {
    b &= ~kModifierBits;
    if ((b & (kMotionBit | kExtraButtonBit)) != 0) return std::nullopt;
    const int button = b & kButtonBits;
    if ((b & kWheelBit) != 0) {
        if (release) return std::nullopt;
        if (button == 0) return MouseAction::wheel_up;
        if (button == 1) return MouseAction::wheel_down;
        return std::nullopt;  // the sideways wheel
    }
    if (button == kOldRelease) return MouseAction::release;  // old encoding: some button went up
    if (button != kLeftButton) return std::nullopt;
    return release ? MouseAction::release : MouseAction::press;
}

MouseDecode dropped(std::size_t length) {
    return MouseDecode{MouseSequence::complete, length, std::nullopt};
}

// The three numbers of an SGR report's parameters ("b;x;y", each 1 to 5
// digits); nothing when they are not exactly that.
std::optional<std::array<int, 3>> sgr_fields(std::span<const uint32_t> params) {
    std::array<int, 3> fields{};
    std::size_t field = 0;
    std::size_t digits = 0;
    for (const uint32_t c : params) {
        if (c == ';') {
            if (digits == 0 || ++field >= fields.size()) return std::nullopt;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < kSgrDigitsMax) {
            fields[field] = fields[field] * 10 + static_cast<int>(c - '0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || field != fields.size() - 1) return std::nullopt;
    return fields;
}

MouseDecode decode_sgr(std::span<const uint32_t> s) {
    // s[0] '[' and s[1] '<' are known; the parameters run to the final character.
    for (std::size_t i = 2; i < s.size(); ++i) {
        if (i >= MOUSE_SEQUENCE_MAX) return dropped(i);
        const uint32_t c = s[i];
        if (c < 0x20 || c > 0x7E) return dropped(i);  // not part of it: the next key
        if (c < 0x40) continue;                       // a parameter or intermediate character
        const std::size_t length = i + 1;
        const std::optional<std::array<int, 3>> fields = sgr_fields(s.subspan(2, i - 2));
        if ((c != 'M' && c != 'm') || !fields || (*fields)[1] < 1 || (*fields)[2] < 1) return dropped(length);
        const std::optional<MouseAction> action = button_action((*fields)[0], c == 'm');
        if (!action) return dropped(length);
        return MouseDecode{MouseSequence::complete, length,
                           MouseReport{*action, (*fields)[1] - 1, (*fields)[2] - 1}};
    }
    if (s.size() >= MOUSE_SEQUENCE_MAX) return dropped(s.size());
    return MouseDecode{MouseSequence::incomplete, 0, std::nullopt};
}

MouseDecode decode_old(std::span<const uint32_t> s) {
    for (std::size_t i = 2; i < s.size() && i < kOldLength; ++i) {
        if (s[i] < kOldOffset) return dropped(i);  // a control character is the next key
    }
    if (s.size() < kOldLength) return MouseDecode{MouseSequence::incomplete, 0, std::nullopt};
    const int b = static_cast<int>(s[2] - kOldOffset);
    const int col = static_cast<int>(s[3] - kOldOffset) - 1;
    const int row = static_cast<int>(s[4] - kOldOffset) - 1;
    if (col < 0 || row < 0) return dropped(kOldLength);
    const std::optional<MouseAction> action = button_action(b, false);
    if (!action) return dropped(kOldLength);
    return MouseDecode{MouseSequence::complete, kOldLength, MouseReport{*action, col, row}};
}

}  // namespace

MouseDecode terminal_decode_mouse(std::span<const uint32_t> after_esc) {
    if (after_esc.empty()) return MouseDecode{MouseSequence::incomplete, 0, std::nullopt};
    if (after_esc[0] != kMouseCsi) return MouseDecode{};
    if (after_esc.size() == 1) return MouseDecode{MouseSequence::incomplete, 0, std::nullopt};
    if (after_esc[1] == kSgrMark) return decode_sgr(after_esc);
    if (after_esc[1] == kOldMark) return decode_old(after_esc);
    return MouseDecode{};
}

MouseAction terminal_click_action(ClickHistory& history, MouseAction action, int col, int row,
                                  int64_t now_ms) {
    if (action != MouseAction::press) return action;
    const bool twice = history.have_press && history.col == col && history.row == row &&
                       now_ms >= history.at_ms && now_ms - history.at_ms <= DOUBLE_CLICK_MS;
    if (twice) {
        history.have_press = false;
        return MouseAction::double_click;
    }
    history = ClickHistory{true, col, row, now_ms};
    return MouseAction::press;
}

namespace {

// Families of terminal types that report the mouse whether or not an entry
// names kmous, each with the entries of the family that do not.
struct MouseFamily {
    std::string_view prefix;
    std::string_view source;
};
constexpr std::array<MouseFamily, 4> kMouseFamilies = {{
    {"xterm", "xterm-vt52 has no kmous"},
    {"screen", "screen2 and screen3 have no kmous"},
    {"tmux", "every installed tmux entry has kmous; the family is named for TERM values not installed"},
    {"rxvt", "every installed rxvt entry has kmous; as for tmux"},
}};

}  // namespace

bool terminal_reports_mouse(std::string_view term, bool has_kmous) {
    if (has_kmous) return true;
    for (const MouseFamily& family : kMouseFamilies) {
        if (term.starts_with(family.prefix)) return true;
    }
    return false;
}
