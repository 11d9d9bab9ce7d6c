/*
 * Works out what a terminal should show for a screen of PC text cells and describes in words where
 * a terminal model departs from it. One byte and attribute pair is mapped to a glyph with colours
 * and flags, and the comparison then adapts that to what the terminal is able to show before it
 * looks at the model's cell. After the cells come the cursor and the state of the model's parser,
 * all added to one text that stays empty on a full match. For smaller character sets,
 * stand_ins_allowed builds a predicate that fits the other_glyph_ok expectation. No state is kept
 * between calls.
 */
#include "support/terminal_expect.h"

#include <iconv.h>

#include <array>
#include <filesystem>
#include <set>
#include <string_view>

#include "base/cp437.h"

ModelCell expected_model_cell(uint8_t byte, uint8_t attr, ColourDepth depth, bool monochrome) {
    ModelCell cell;
    const char b = static_cast<char>(byte);
    cell.glyph = cp437_to_utf8(std::string_view(&b, 1));
    // The low four bits are the foreground, the next three the background and the top bit blink.
    // Attribute 0x1F gives foreground 15 on background 1: with sixteen colours that becomes 15 on
    // 4, with eight it becomes 7 on 4 in bold.
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    cell.attr.blink = (attr & 0x80) != 0;
    // Colours are left at their defaults here, so 0x70 expects just reverse video and 0x07 a plain
    // cell.
    if (monochrome || depth == ColourDepth::none) {
        cell.attr.reverse = bg != 0;
        cell.attr.bold = (fg & 8) != 0;
        return cell;
    }
    // PC colour bits (blue 1, green 2, red 4) to the terminal's (red 1, green 2, blue 4).
    constexpr std::array<int, 8> terminal = {0, 4, 2, 6, 1, 5, 3, 7};
    const bool sixteen = depth == ColourDepth::sixteen;
    // Intensity shows in one way only, as colour 8 to 15 or as bold. Foreground 12 has colour bits
    // 4, which map to 1, so it is 9 with sixteen colours and bold 1 with eight.
    const int shown_fg = terminal[static_cast<std::size_t>(fg & 7)] + (sixteen && (fg & 8) != 0 ? 8 : 0);
    cell.attr.bold = !sixteen && (fg & 8) != 0;
    cell.attr.fg = shown_fg;
    cell.attr.bg = terminal[static_cast<std::size_t>(bg)];
    return cell;
}

std::string model_differences(const TerminalModel& model, std::span<const uint8_t> cells, int screen_cols,
                              int rows, int cols, const CursorState& cursor, ColourDepth depth,
                              bool monochrome, bool block_cursor) {
    ModelExpectations expect;
    expect.block_cursor = block_cursor;
    return model_differences(model, cells, screen_cols, rows, cols, cursor, depth, monochrome, expect);
}

// The caller's cells must hold two bytes for each position compared, in rows of screen_cols.
// Positions outside the model's grid are skipped without a report, so a model smaller than the
// screen doesn't count as a difference by itself.
std::string model_differences(const TerminalModel& model, std::span<const uint8_t> cells, int screen_cols,
                              int rows, int cols, const CursorState& cursor, ColourDepth depth,
                              bool monochrome, const ModelExpectations& expect) {
    std::string out;
    int reported = 0;
    auto describe = [](const ModelCell& c) {
        return "'" + c.glyph + "' fg " + std::to_string(c.attr.fg) + " bg " + std::to_string(c.attr.bg) +
               (c.attr.bold ? " bold" : "") + (c.attr.blink ? " blink" : "") +
               (c.attr.reverse ? " reverse" : "");
    };
    for (int r = 0; r < rows && r < model.rows(); ++r) {
        for (int c = 0; c < cols && c < model.cols(); ++c) {
            if (!expect.bottom_right && r == rows - 1 && c == cols - 1) continue;
            // The stride is screen_cols, not cols, so a view narrower than the screen still reads
            // the right cells. With 80 columns, row 2 column 5 is at (160 + 5) * 2 = 330, its
            // attribute at 331.
            const std::size_t at = (static_cast<std::size_t>(r) * static_cast<std::size_t>(screen_cols) +
                                    static_cast<std::size_t>(c)) *
                                   2;
            ModelCell want = expected_model_cell(cells[at], cells[at + 1], depth, monochrome);
            want.attr.bold = want.attr.bold && expect.bold;
            want.attr.blink = want.attr.blink && expect.blink;
            if (want.attr.reverse && !expect.reverse) {
                want.attr.bold = want.attr.bold || expect.reverse_standin.bold;
                want.attr.blink = want.attr.blink || expect.reverse_standin.blink;
                want.attr.reverse = expect.reverse_standin.reverse;
                if (want.attr.fg < 0) want.attr.fg = expect.reverse_standin.fg;
                if (want.attr.bg < 0) want.attr.bg = expect.reverse_standin.bg;
            }
            const ModelCell& got = model.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (got == want) continue;
            if (got.attr == want.attr && expect.other_glyph_ok && expect.other_glyph_ok(cells[at], got.glyph))
                continue;
            // A blank shows its background only (a terminal erases in the
            // background colour and leaves the rest as it likes).
            if (got.glyph == " " && want.glyph == " " && !got.attr.reverse && !want.attr.reverse &&
                got.attr.bg == want.attr.bg)
                continue;
            // Counting goes on after the fifth description: seven differing cells give five
            // descriptions and "2 more cells differ".
            if (reported++ < 5)
                out += "row " + std::to_string(r) + " col " + std::to_string(c) + ": shows " + describe(got) +
                       ", expected " + describe(want) + "\n";
        }
    }
    if (reported > 5) out += std::to_string(reported - 5) + " more cells differ\n";
    const bool on_screen = cursor.col >= 0 && cursor.row >= 0 && cursor.col < cols && cursor.row < rows;
    const bool visible = on_screen && cursor.start < 16 && cursor.start <= cursor.end;
    // A cursor that is missing when it should show is always reported; one that shows when it
    // should be hidden is reported only if the terminal can hide it.
    if (model.cursor_visible() != visible && (visible || expect.hidden_cursor))
        out += std::string("cursor ") + (model.cursor_visible() ? "shown" : "hidden") + ", expected " +
               (visible ? "shown" : "hidden") + "\n";
    if (visible) {
        if (model.cursor_row() != cursor.row || model.cursor_col() != cursor.col)
            out += "cursor at row " + std::to_string(model.cursor_row()) + " col " +
                   std::to_string(model.cursor_col()) + ", expected row " + std::to_string(cursor.row) +
                   " col " + std::to_string(cursor.col) + "\n";
        const bool block = expect.block_cursor && cursor.start == 0;
        if (expect.cursor_shape && model.cursor_block() != block)
            out += std::string("cursor ") + (model.cursor_block() ? "a block" : "an underline") +
                   ", expected " + (block ? "a block" : "an underline") + "\n";
    }
    // Output that stops partway through a sequence is a difference even when every cell matches,
    // since the sequence would swallow what is sent next.
    if (!model.in_ground_state()) out += "the terminal is inside an escape sequence\n";
    if (model.unparsed() > 0) {
        out += std::to_string(model.unparsed()) + " sequences or bytes not understood:";
        for (const std::string& example : model.unparsed_examples()) out += " [" + example + "]";
        out += "\n";
    }
    return out;
}

namespace {

// Whether the character set has the UTF-8 glyph as exactly one byte.
bool one_byte_in(const std::string& codeset, const std::string& glyph) {
    iconv_t cd = iconv_open(codeset.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // iconv wants a pointer to non-const input, hence the copy.
    std::string in = glyph;
    std::array<char, 16> out{};
    char* in_at = in.data();
    std::size_t in_left = in.size();
    char* out_at = out.data();
    std::size_t out_left = out.size();
    const bool converted = iconv(cd, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    // A glyph converted to two or more bytes also fails, as does one with input left over.
    return converted && in_left == 0 && out_at - out.data() == 1;
}

constexpr std::string_view kSingleLineFrames = "\xB3\xB4\xBF\xC0\xC1\xC2\xC3\xC4\xC5\xD9\xDA";

}  // namespace

std::function<bool(uint8_t, const std::string&)> stand_ins_allowed(const std::string& codeset,
                                                                   bool frames_by_alternate_set) {
    // Both values are captured by copy, so the predicate can outlive the call that made it.
    return [codeset, frames_by_alternate_set](uint8_t byte, const std::string& shown) {
        const char b = static_cast<char>(byte);
        const std::string glyph = cp437_to_utf8(std::string_view(&b, 1));
        if (glyph.size() == 1 && byte >= 0x20 && byte < 0x7F) return false;  // ASCII is always itself
        if (one_byte_in(codeset, glyph)) return false;
        if (frames_by_alternate_set && kSingleLineFrames.find(b) != std::string_view::npos) return false;
        // Reached only by glyphs the terminal cannot show itself. Then 0xDB must appear as "#",
        // 0xCD as one of the three line characters and 0xE9 as "?".
        const bool block = (byte >= 0xB0 && byte <= 0xB2) || (byte >= 0xDB && byte <= 0xDF);
        const bool line = byte >= 0xB3 && byte <= 0xDA;
        if (block) return shown == "#";
        if (line) return shown == "+" || shown == "-" || shown == "|";
        return shown == "?";
    };
}

std::vector<std::string> installed_terminal_types() {
    // The set sorts the names and merges those found under more than one root.
    std::set<std::string> names;
    for (const char* root : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
        std::error_code ec;
        // With the error code, a root that doesn't exist yields no entries instead of throwing.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
            if (entry.is_regular_file(ec)) names.insert(entry.path().filename().string());
        }
    }
    return {names.begin(), names.end()};
}
