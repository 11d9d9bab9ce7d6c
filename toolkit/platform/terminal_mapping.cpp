#include "toolkit/platform/terminal_mapping.h"

#include <curses.h>

#include <array>

#include "toolkit/platform/cp437.h"
#include "toolkit/platform/key_codes.h"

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
