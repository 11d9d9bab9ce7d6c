#include "platform/terminal_mapping.h"

#include <curses.h>

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "platform/key_codes.h"

namespace {

// PC colour numbers (blue = 1, green = 2, red = 4) to the terminal's (red = 1,
// green = 2, blue = 4).
constexpr std::array<int16_t, 8> kPcToTerminal = {0, 4, 2, 6, 1, 5, 3, 7};

int foreground_count(ColourDepth depth) {
    return depth == ColourDepth::sixteen ? 16 : 8;
}

// Pairs are numbered background-major, then swapped so that white on black, the
// normal attribute, is pair 0 (the pair the library uses for blanks it makes).
constexpr int kNormalPair = 7;

constexpr uint32_t kCtrlL = 0x0C;
// Bytes a terminal sends for Enter and Backspace besides the PC's own.
constexpr uint32_t kLineFeed = 0x0A;
constexpr uint32_t kRubout = 0x7F;

// Rows: the cursor keys in normal and application mode; Home, End and the
// editing block; F1-F4 in the xterm and vt220 (SS3), rxvt and linux console
// forms; F5 in the linux console form and the common one, and F6-F12, which
// are the same everywhere; Shift+Tab.
constexpr std::array<KeySequence, 42> kCommonSequences = {{
    {"\033[A", KEY_UP},      {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},   {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},      {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},
    {"\033[H", KEY_HOME},    {"\033[F", KEY_END},    {"\033OH", KEY_HOME},    {"\033OF", KEY_END},
    {"\033[1~", KEY_HOME},   {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME},   {"\033[8~", KEY_END},
    {"\033[2~", KEY_IC},     {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},
    {"\033OP", KEY_F(1)},    {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},    {"\033OS", KEY_F(4)},
    {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},  {"\033[14~", KEY_F(4)},
    {"\033[[A", KEY_F(1)},   {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},   {"\033[[D", KEY_F(4)},
    {"\033[[E", KEY_F(5)},   {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},  {"\033[18~", KEY_F(7)},
    {"\033[19~", KEY_F(8)},  {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)}, {"\033[23~", KEY_F(11)},
    {"\033[24~", KEY_F(12)}, {"\033[Z", KEY_BTAB},
}};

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

DecodedKey terminal_decode_key(bool function_key, uint32_t value) {
    if (function_key) {
        switch (value) {
            case KEY_UP:
                return {KeyKind::extended, scans::UP};
            case KEY_DOWN:
                return {KeyKind::extended, scans::DOWN};
            case KEY_LEFT:
                return {KeyKind::extended, scans::LEFT};
            case KEY_RIGHT:
                return {KeyKind::extended, scans::RIGHT};
            case KEY_HOME:
            case KEY_A1:    // keypad upper left
            case KEY_FIND:  // the key some terminals send for Home
                return {KeyKind::extended, scans::HOME};
            case KEY_END:
            case KEY_C1:      // keypad lower left
            case KEY_SELECT:  // the key some terminals send for End
                return {KeyKind::extended, scans::END};
            case KEY_PPAGE:
            case KEY_A3:
                return {KeyKind::extended, scans::PGUP};
            case KEY_NPAGE:
            case KEY_C3:
                return {KeyKind::extended, scans::PGDN};
            case KEY_IC:
                return {KeyKind::extended, scans::INSERT};
            case KEY_DC:
                return {KeyKind::extended, scans::DELETE};
            case KEY_BTAB:
                return {KeyKind::extended, scans::SHIFT_TAB};
            case KEY_F(11):
                return {KeyKind::extended, scans::F11};
            case KEY_F(12):
                return {KeyKind::extended, scans::F12};
            case KEY_BACKSPACE:
                return {KeyKind::code, keys::BACKSPACE};
            case KEY_ENTER:
                return {KeyKind::code, keys::ENTER};
            case KEY_RESIZE:
                return {KeyKind::resize, 0};
            default:
                break;
        }
        if (value >= static_cast<uint32_t>(KEY_F(1)) && value <= static_cast<uint32_t>(KEY_F(10)))
            return {KeyKind::extended,
                    static_cast<uint8_t>(scans::F1 + (value - static_cast<uint32_t>(KEY_F(1))))};
        return {};
    }
    switch (value) {
        case keys::EXTENDED:
            return {};  // would read as the lead byte of an extended key
        case kLineFeed:
        case keys::ENTER:
            return {KeyKind::code, keys::ENTER};
        case keys::BACKSPACE:
        case kRubout:
            return {KeyKind::code, keys::BACKSPACE};
        case kCtrlL:
            return {KeyKind::repaint, 0};
        default:
            break;
    }
    if (value < 0x80) return {KeyKind::code, static_cast<uint8_t>(value)};
    // A character beyond ASCII comes through as its code page 437 byte when it
    // has one there; the glyphs that stand for control bytes do not, or an
    // arrow typed as text would arrive as Esc.
    const std::optional<uint8_t> byte = cp437_from_unicode(static_cast<char32_t>(value));
    if (byte && *byte >= 0x80) return {KeyKind::code, *byte};
    return {};
}

std::optional<DecodedKey> terminal_decode_alt(bool function_key, uint32_t value) {
    if (function_key) return std::nullopt;
    if (value >= 'a' && value <= 'z') return DecodedKey{KeyKind::extended, scans::LETTERS[value - 'a']};
    if (value >= 'A' && value <= 'Z') return DecodedKey{KeyKind::extended, scans::LETTERS[value - 'A']};
    return std::nullopt;
}

std::span<const KeySequence> terminal_common_key_sequences() {
    return kCommonSequences;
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

bool terminal_reports_mouse(std::string_view term, bool has_kmous) {
    if (has_kmous) return true;
    for (std::string_view family : {"xterm", "screen", "tmux", "rxvt"}) {
        if (term.starts_with(family)) return true;
    }
    return false;
}
