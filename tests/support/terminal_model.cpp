/*
 * Emulates a terminal in memory: it consumes output byte by byte and keeps the resulting grid,
 * cursor, attributes and modes for tests to inspect. Each byte goes to a state machine, which
 * collects escape sequences and UTF-8 characters across calls; finished characters are put into
 * the grid at the cursor, and finished sequences move the cursor, erase, scroll or switch modes.
 * Cells that are printed, erased or shifted within a row are also marked as written until the
 * marks are cleared. Input the model does not know is counted with a few samples instead of
 * stopping it.
 */
#include "support/terminal_model.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "base/cp437.h"

namespace {
std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// The characters of the DEC line-drawing set as terminfo's acsc letters name
// them (the VT100's, and the block, board and arrows of the PC consoles).
struct LineDrawing {
    char letter;
    const char* glyph;
};
// Searched from front to back by print(); a byte with no entry is shown as itself.
constexpr std::array<LineDrawing, 37> kLineDrawing = {{
    {'_', " "}, {'`', "◆"}, {'a', "▒"}, {'b', "␉"}, {'c', "␌"}, {'d', "␍"}, {'e', "␊"}, {'f', "°"},
    {'g', "±"}, {'h', "░"}, {'i', "␋"}, {'j', "┘"}, {'k', "┐"}, {'l', "┌"}, {'m', "└"}, {'n', "┼"},
    {'o', "⎺"}, {'p', "⎻"}, {'q', "─"}, {'r', "⎼"}, {'s', "⎽"}, {'t', "├"}, {'u', "┤"}, {'v', "┴"},
    {'w', "┬"}, {'x', "│"}, {'y', "≤"}, {'z', "≥"}, {'{', "π"}, {'|', "≠"}, {'}', "£"}, {'~', "·"},
    {'0', "█"}, {'+', "→"}, {',', "←"}, {'-', "↑"}, {'.', "↓"},
}};

// Makes bytes printable for messages: ESC becomes "^[" (0x1B with bit 0x40 flipped), DEL becomes
// "^?", and 0xE2 becomes "\xe2".
std::string visible(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            out += std::string("^") + static_cast<char>(u ^ 0x40);
        else if (u >= 0x80)
            out += "\\x" + std::string(1, "0123456789abcdef"[u >> 4]) + "0123456789abcdef"[u & 15];
        else
            out += c;
    }
    return out;
}
}  // namespace

// The automatic margin is copied out of the options because private mode 7 can change it later.
// The scrolling region starts as the whole screen.
TerminalModel::TerminalModel(int rows, int cols, ModelOptions options)
    : options_(options), rows_(rows), cols_(cols), auto_margin_(options.auto_margin), bottom_(rows - 1) {
    grid.assign(at(rows), std::vector<ModelCell>(at(cols)));
    mark();
}

// Starts a new measurement: the marks are cleared and sized to the screen, while the grid and
// cursor stay.
void TerminalModel::mark() {
    written.assign(at(rows_), std::vector<bool>(at(cols_), false));
}

// The parser's state outlives the call, so a sequence or a UTF-8 character may be split between
// two feeds.
void TerminalModel::feed(std::string_view bytes) {
    for (const char ch : bytes) step(static_cast<unsigned char>(ch));
}

// The top-left part of the grid survives, as no lines are rewrapped. The new size has to be stored
// before clamp() and mark(), which both work from it; the scrolling region goes back to the whole
// screen and the marks are lost.
void TerminalModel::resize(int rows, int cols) {
    grid.resize(at(rows));
    for (auto& line : grid) line.resize(at(cols));
    rows_ = rows;
    cols_ = cols;
    top_ = 0;
    bottom_ = rows - 1;
    clamp();
    mark();
}

// The result is UTF-8, so a byte offset in it is not a column once a glyph takes more than one
// byte.
std::string TerminalModel::row_text(int r) const {
    std::string s;
    for (const ModelCell& c : grid[at(r)]) s += c.glyph;
    return s;
}

std::string TerminalModel::text() const {
    std::string s;
    for (int r = 0; r < rows_; ++r) s += row_text(r) + "\n";
    return s;
}

// Erased cells keep the current background but none of the other attributes.
ModelCell TerminalModel::blank() const {
    ModelCell c;
    c.attr.bg = attr_.bg;  // back-colour erase
    return c;
}

// Called after cursor movements, since an explicit move also cancels a wrap that was waiting for
// the next glyph.
void TerminalModel::clamp() {
    row_ = std::clamp(row_, 0, rows_ - 1);
    col_ = std::clamp(col_, 0, cols_ - 1);
    wrap_pending_ = false;
}

// Moves the rows up one at a time, `n` times, so an `n` beyond the region's height just leaves it
// blank. Scrolling sets no marks: rows that merely moved do not count as written.
void TerminalModel::scroll_up(int top, int bottom, int n) {
    for (int k = 0; k < n; ++k) {
        for (int r = top; r < bottom; ++r) grid[at(r)] = grid[at(r) + 1];
        std::fill(grid[at(bottom)].begin(), grid[at(bottom)].end(), blank());
    }
}

void TerminalModel::scroll_down(int top, int bottom, int n) {
    for (int k = 0; k < n; ++k) {
        // Goes from the bottom up so that each row is copied before it is overwritten.
        for (int r = bottom; r > top; --r) grid[at(r)] = grid[at(r) - 1];
        std::fill(grid[at(top)].begin(), grid[at(top)].end(), blank());
    }
}

// Only the region's last row scrolls. A cursor below the region moves down to the screen's last
// row and stays there; the column never changes here.
void TerminalModel::line_feed() {
    if (row_ == bottom_)
        scroll_up(top_, bottom_, 1);
    else if (row_ < rows_ - 1)
        ++row_;
}

void TerminalModel::put(const std::string& glyph) {
    // The wrap put off by the previous glyph happens now. On 80 columns the 80th glyph leaves the
    // cursor in column 79, and the 81st moves it to column 0 of the next line, scrolling if need
    // be.
    if (wrap_pending_) {
        col_ = 0;
        line_feed();
        wrap_pending_ = false;
    }
    auto& line = grid[at(row_)];
    // In insert mode the rest of the line moves right by one and its last cell is lost, so
    // everything from the cursor on counts as written.
    if (insert_mode_) {
        for (int c = cols_ - 1; c > col_; --c) line[at(c)] = line[at(c) - 1];
        for (int c = col_; c < cols_; ++c) written[at(row_)][at(c)] = true;
    }
    line[at(col_)] = ModelCell{glyph, attr_};
    written[at(row_)][at(col_)] = true;
    last_glyph_ = glyph;
    if (col_ == cols_ - 1) {
        // Without automatic margins the cursor stays in the last column, and the next glyph
        // overwrites this one.
        if (!auto_margin_) return;
        if (options_.late_wrap) {
            wrap_pending_ = true;
        } else {
            col_ = 0;  // the immediate wrap: at the bottom of the region the screen scrolls now
            line_feed();
        }
    } else {
        ++col_;
    }
}

// True when either mechanism is active: a PC font other than 10, or line drawing in whichever of
// G0 and G1 is shifted in.
bool TerminalModel::alternate_set() const {
    return pc_font_ != 10 || (shifted_out_ ? g1_ : g0_) == Charset::graphics;
}

void TerminalModel::not_understood(std::string what) {
    // Every case is counted, but just the first five are kept as samples.
    ++unparsed_;
    if (unparsed_examples_.size() < 5) unparsed_examples_.push_back(visible(what));
}

// Both ends are included. The cells count as written even if they were blank before, and the
// cursor does not move.
void TerminalModel::erase(int r, int from, int to) {
    for (int c = from; c <= to; ++c) {
        grid[at(r)][at(c)] = blank();
        written[at(r)][at(c)] = true;
    }
}

// Splits the parameters at ";" or ":" after dropping a leading "?", ">" or "=". An omitted number
// becomes -1, so "?25;;7" gives 25, -1, 7. Empty parameters give a single -1, which is why callers
// may read v[0] unchecked.
std::vector<int> TerminalModel::numbers() const {
    std::vector<int> out;
    std::string p = params_;
    if (!p.empty() && (p[0] == '?' || p[0] == '>' || p[0] == '=')) p.erase(0, 1);
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = p.find_first_of(";:", from);
        const std::string item = p.substr(from, end == std::string::npos ? std::string::npos : end - from);
        out.push_back(item.empty() ? -1 : std::atoi(item.c_str()));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return out;
}

namespace {
// A missing, omitted or zero parameter takes the fallback, so "ESC [ A" and "ESC [ 0 A" both move
// by one.
int arg(const std::vector<int>& v, std::size_t i, int fallback) {
    return i < v.size() && v[i] > 0 ? v[i] : fallback;
}
}  // namespace

// Codes apply from left to right, and an omitted one counts as 0, a full reset. The reset leaves
// the PC font alone, because that is kept outside the attributes.
void TerminalModel::sgr(const std::vector<int>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        const int n = v[i] < 0 ? 0 : v[i];
        if (n == 0)
            attr_ = ModelAttr{};
        else if (n == 1)
            attr_.bold = true;
        else if (n == 5)
            attr_.blink = true;
        else if (n == 7)
            attr_.reverse = true;
        else if (n == 22)
            attr_.bold = false;
        else if (n == 25)
            attr_.blink = false;
        else if (n == 27)
            attr_.reverse = false;
        else if (n == 10 || n == 11 || n == 12)
            pc_font_ = n;
        else if (n >= 30 && n <= 37)
            attr_.fg = n - 30;
        else if (n == 39)
            attr_.fg = -1;
        else if (n >= 40 && n <= 47)
            attr_.bg = n - 40;
        else if (n == 49)
            attr_.bg = -1;
        else if (n >= 90 && n <= 97)
            attr_.fg = n - 90 + 8;
        else if (n >= 100 && n <= 107)
            attr_.bg = n - 100 + 8;
        else if ((n == 38 || n == 48) && i + 2 < v.size() && v[i + 1] == 5) {
            (n == 38 ? attr_.fg : attr_.bg) = v[i + 2];
            // Steps over the 5 and the colour index, so "38;5;1" does not turn on blink and bold
            // as well.
            i += 2;
        }
    }
}

// One sequence may name several modes, and each is applied. Modes 1049, 1047 and 47 just set a
// flag; the grid is not exchanged for a second one.
void TerminalModel::private_mode(const std::vector<int>& v, bool set) {
    for (const int mode : v) {
        if (mode == 25) cursor_visible_ = set;
        if (mode == 12) cursor_block_ = set;  // xterm: the blinking (very visible) cursor
        if (mode == 7) auto_margin_ = set;
        if (mode == 1049 || mode == 1047 || mode == 47) alternate_ = set;
    }
}

void TerminalModel::csi(char final) {
    const bool is_private = !params_.empty() && params_[0] == '?';
    // The SCO consoles' cursor type changes no cell; the other extensions
    // with "=" and ">" are not modelled.
    if (params_.starts_with("=") && final == 'C') return;
    if (!params_.empty() && (params_[0] == '=' || params_[0] == '>')) {
        not_understood("CSI " + params_ + final);
        return;
    }
    const std::vector<int> v = numbers();
    // The count for most movements and edits, at least 1; the commands whose parameters mean
    // something else read `v` themselves.
    const int n = arg(v, 0, 1);
    switch (final) {
        case 'H':
        case 'f':
            // Positions arrive counted from 1: "ESC [ 5 ; 10 H" sets row 4, column 9, and clamp()
            // pulls anything beyond the screen back to its edge.
            row_ = arg(v, 0, 1) - 1;
            col_ = arg(v, 1, 1) - 1;
            clamp();
            break;
        case 'A':
            row_ = std::max(row_ - n, 0);
            clamp();
            break;
        case 'B':
        case 'e':
            row_ += n;
            clamp();
            break;
        case 'C':
        case 'a':
            col_ += n;
            clamp();
            break;
        case 'D':
            col_ -= n;
            clamp();
            break;
        case 'G':
        case '`':
            col_ = n - 1;
            clamp();
            break;
        case 'd':
            row_ = n - 1;
            clamp();
            break;
        case 'J': {
            // An omitted mode is -1 and counts as 0, from the cursor to the end. Modes other than
            // 0 and 1 clear the whole screen, and the cursor stays where it is.
            const int mode = std::max(v[0], 0);
            if (mode == 0) {
                erase(row_, col_, cols_ - 1);
                for (int r = row_ + 1; r < rows_; ++r) erase(r, 0, cols_ - 1);
            } else if (mode == 1) {
                for (int r = 0; r < row_; ++r) erase(r, 0, cols_ - 1);
                erase(row_, 0, col_);
            } else {
                for (int r = 0; r < rows_; ++r) erase(r, 0, cols_ - 1);
            }
            break;
        }
        case 'K': {
            const int mode = std::max(v[0], 0);
            if (mode == 0)
                erase(row_, col_, cols_ - 1);
            else if (mode == 1)
                erase(row_, 0, col_);
            else
                erase(row_, 0, cols_ - 1);
            break;
        }
        case 'X':
            // Stops at the right edge: 5 cells from column 78 of 80 erase columns 78 and 79.
            erase(row_, col_, std::min(col_ + n - 1, cols_ - 1));
            break;
        case 'b':
            // Repeats through put(), so wrapping, insert mode and the current attributes apply as
            // if the glyph had been sent again.
            for (int k = 0; k < n; ++k) put(last_glyph_);
            break;
        case '@': {
            auto& line = grid[at(row_)];
            // Works from right to left so that cells are read before they are overwritten.
            // Inserting 2 at column 5 moves column 5 to 7 and blanks 5 and 6.
            for (int c = cols_ - 1; c >= col_; --c) line[at(c)] = c - n >= col_ ? line[at(c - n)] : blank();
            for (int c = col_; c < cols_; ++c) written[at(row_)][at(c)] = true;
            break;
        }
        case 'P': {
            auto& line = grid[at(row_)];
            // Works from left to right for the same reason: deleting 2 at column 5 brings column 7
            // to 5, and the line's end fills with blanks.
            for (int c = col_; c < cols_; ++c) line[at(c)] = c + n < cols_ ? line[at(c + n)] : blank();
            for (int c = col_; c < cols_; ++c) written[at(row_)][at(c)] = true;
            break;
        }
        case 'L':
            // Inserting lines is a downward scroll of the part from the cursor's row to the
            // region's end; with the cursor outside the region nothing happens.
            if (row_ >= top_ && row_ <= bottom_) scroll_down(row_, bottom_, n);
            break;
        case 'M':
            if (row_ >= top_ && row_ <= bottom_) scroll_up(row_, bottom_, n);
            break;
        case 'S':
            scroll_up(top_, bottom_, n);
            break;
        case 'T':
            if (!is_private) scroll_down(top_, bottom_, n);
            break;
        case 'r':
            // "ESC [ 5 ; 20 r" makes rows 4 to 19 the region, and omitted numbers select the whole
            // screen. The cursor goes to the top left of the screen, not of the region.
            top_ = arg(v, 0, 1) - 1;
            bottom_ = arg(v, 1, rows_) - 1;
            row_ = 0;
            col_ = 0;
            clamp();
            break;
        case 'm':
            if (!is_private) sgr(v);
            break;
        case 'h':
        case 'l': {
            const bool set = final == 'h';
            if (is_private) {
                private_mode(v, set);
            } else {
                for (const int mode : v) {
                    if (mode == 4) insert_mode_ = set;
                    // The sense is reversed against the private modes: resetting mode 34 turns the
                    // block on.
                    if (mode == 34) cursor_block_ = !set;  // screen: 34l is the very visible cursor
                }
            }
            break;
        }
        case 's':
            // Shares its storage with ESC 7 and ESC 8, so either pair restores what the other
            // saved. The position alone is kept, not the attributes.
            saved_row_ = row_;
            saved_col_ = col_;
            break;
        case 'u':
            row_ = saved_row_;
            col_ = saved_col_;
            clamp();
            break;
        case 'c':
            if (is_private)
                cursor_shape(v);  // the linux console's cursor shape
            else
                not_understood("CSI " + params_ + final);
            break;
        case 't':
        case 'q':
            break;  // window operations and the cursor style change no cell
        default:
            not_understood("CSI " + params_ + final);
            break;
    }
}

void TerminalModel::cursor_shape(const std::vector<int>& v) {
    // The low four bits give the size: 1 is no cursor and 2 an underline, so 6 counts as a block
    // while 2 and 17 (17 & 15 = 1) do not. An omitted or zero value means the default, taken as
    // not a block.
    cursor_block_ = !v.empty() && v[0] > 0 && (v[0] & 15) != 1 && (v[0] & 15) != 2;
}

// A text byte below 128: the line-drawing set where it is in use.
void TerminalModel::print(unsigned char b) {
    // Font 12 shows the upper half of the PC font for lower bytes: "D" (0x44) becomes 0xC4, a
    // horizontal line.
    if (pc_font_ == 12) {
        const char high = static_cast<char>(b | 0x80);
        put(cp437_to_utf8(std::string_view(&high, 1)));
        return;
    }
    if ((shifted_out_ ? g1_ : g0_) == Charset::graphics) {
        for (const LineDrawing& d : kLineDrawing) {
            if (d.letter == static_cast<char>(b)) {
                put(d.glyph);
                return;
            }
        }
    }
    put(std::string(1, static_cast<char>(b)));
}

// A byte of 128 or more outside a UTF-8 sequence: the PC font's glyph, the
// ISO-8859-1 character, the first byte of a UTF-8 character, or a byte the
// terminal's character set does not define.
void TerminalModel::print_high(unsigned char b) {
    const char byte = static_cast<char>(b);
    // The PC font comes before the text encoding, so here a high byte is one glyph even on a UTF-8
    // terminal.
    if (pc_font_ != 10) {
        put(cp437_to_utf8(std::string_view(&byte, 1)));
        return;
    }
    switch (options_.text) {
        case ModelText::latin1:
            if (b < 0xA0) {
                not_understood(std::string(1, byte));
                return;
            }
            // The character's code equals its byte, which takes two bytes in UTF-8: 0xE9 becomes
            // 0xC3 0xA9.
            put(std::string{static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))});
            return;
        case ModelText::ascii:
            not_understood(std::string(1, byte));
            // The replacement character still fills a cell, so the cursor advances and later text
            // keeps its column.
            put("\xEF\xBF\xBD");
            return;
        case ModelText::utf8:
            // Bytes below 0xC2 are stray continuation bytes or overlong starts, and above 0xF4 no
            // character begins. Nothing is printed for them.
            if (b < 0xC2 || b > 0xF4) {
                not_understood(std::string(1, byte));
                return;
            }
            utf8_ = std::string(1, byte);
            // The number of continuation bytes still to come: after 0xE2 it is 2. step() collects
            // them and prints the whole character.
            utf8_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
            return;
    }
}

void TerminalModel::control(unsigned char b) {
    if (b == 0x1B) {
        state_ = State::escape;
    } else if (b == '\r') {
        col_ = 0;
        wrap_pending_ = false;
    } else if (b == 0x0C && options_.form_feed_clears) {
        // Erasing goes through erase(), so a form feed marks the whole screen as written.
        for (int r = 0; r < rows_; ++r) erase(r, 0, cols_ - 1);
        row_ = 0;
        col_ = 0;
        wrap_pending_ = false;
    } else if (b == '\n' || b == 0x0B || b == 0x0C) {
        // The column is kept; a return to column 0 takes a separate carriage return.
        line_feed();
        wrap_pending_ = false;
    } else if (b == '\b') {
        col_ = std::max(col_ - 1, 0);
        wrap_pending_ = false;
    } else if (b == '\t') {
        // Tab stops are fixed at every eighth column: from 3 to 8, from 8 to 16, and from 77 of 80
        // to the last column, 79.
        col_ = std::min((col_ / 8 + 1) * 8, cols_ - 1);
    } else if (b == 0x0E) {
        shifted_out_ = true;
    } else if (b == 0x0F) {
        shifted_out_ = false;
    }
    // the bell and other controls: no cell
}

void TerminalModel::escape(unsigned char b) {
    // Ground is set first, so one-byte sequences are finished at once; the branches that need more
    // input set another state.
    state_ = State::ground;
    if (b == '[') {
        params_.clear();
        state_ = State::csi;
    } else if (b == ']') {
        state_ = State::osc;
    } else if (b == '(' || b == ')' || b == '*' || b == '+') {
        designating_ = static_cast<char>(b);
        state_ = State::designate;
    } else if (b == '#') {
        state_ = State::escape_hash;
    } else if (b == '7') {
        saved_row_ = row_;
        saved_col_ = col_;
    } else if (b == '8') {
        row_ = saved_row_;
        col_ = saved_col_;
        clamp();
    } else if (b == 'M') {
        // Moves up one line, and at the top of the region scrolls the contents down instead.
        if (row_ == top_)
            scroll_down(top_, bottom_, 1);
        else
            row_ = std::max(row_ - 1, 0);
    } else if (b == 'E') {
        col_ = 0;
        line_feed();
    } else if (b == 'D') {
        line_feed();
    } else if (b != '=' && b != '>' && b != '\\') {  // keypad modes and the string end change no cell
        not_understood(std::string("ESC ") + static_cast<char>(b));
    }
}

// ESC ( c and ESC ) c: the set that G0 or G1 holds; G2 and G3 are never used.
void TerminalModel::designate(unsigned char b) {
    state_ = State::ground;
    // "B", "U" and "A" all count as plain ASCII here. An unknown set is reported and leaves G0 and
    // G1 as they were.
    Charset set = Charset::ascii;
    if (b == '0') {
        set = Charset::graphics;
    } else if (b != 'B' && b != 'U' && b != 'A') {
        not_understood(std::string("ESC ") + designating_ + static_cast<char>(b));
        return;
    }
    if (designating_ == '(') g0_ = set;
    if (designating_ == ')') g1_ = set;
}

void TerminalModel::step(unsigned char b) {
    switch (state_) {
        case State::ground:
            // A character in progress takes the next byte only if it is a continuation byte.
            // Otherwise the fragment is reported and dropped, and the byte is handled afresh
            // below, so a control that interrupts a character still works.
            if (utf8_left_ > 0) {
                if ((b & 0xC0) == 0x80) {
                    utf8_ += static_cast<char>(b);
                    if (--utf8_left_ == 0) put(utf8_);
                    return;
                }
                not_understood(utf8_);
                utf8_left_ = 0;
            }
            if (b < 0x20 || b == 0x7F)
                control(b);
            else if (b < 0x80)
                print(b);
            else
                print_high(b);
            return;
        case State::escape:
            escape(b);
            return;
        case State::designate:
            designate(b);
            return;
        case State::escape_hash:
            // The byte after "ESC #" is swallowed without effect.
            state_ = State::ground;
            return;
        case State::csi:
            // A byte from 0x40 to 0x7E ends the sequence and names the command; everything before
            // it is collected as parameters.
            if (b >= 0x40 && b <= 0x7E) {
                csi(static_cast<char>(b));
                state_ = State::ground;
            } else {
                params_ += static_cast<char>(b);
            }
            return;
        case State::osc:
            // The string's contents are discarded. It ends with BEL or with ESC and a backslash;
            // an ESC followed by anything else leaves the string open.
            if (b == 0x07)
                state_ = State::ground;
            else if (b == 0x1B)
                state_ = State::osc_escape;
            return;
        case State::osc_escape:
            state_ = b == '\\' ? State::ground : State::osc;
            return;
    }
}
