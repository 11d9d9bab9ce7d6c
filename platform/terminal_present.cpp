#include "platform/terminal_present.h"

#include <algorithm>
#include <array>
#include <cstdio>

// --- Capabilities -----------------------------------------------------------

namespace {

// The SGR parameter that sets colour `c` (the terminal's numbers, 0-15).
std::string colour_parameter(int c, bool background) {
    const int base = background ? 40 : 30;
    if (c < 8) return std::to_string(base + c);
    return std::to_string(base + 60 + c - 8);
}

// An ECMA-48 reset, possibly with a reset of the character set around it
// (which the presentation's own sequences need not repeat: it never changes
// the character set): "ESC ( B" first is xterm-256color's sgr0, SI last
// that of screen, tmux, linux and vt100.
bool is_reset(std::string_view s) {
    if (s.starts_with("\x1b(B")) s.remove_prefix(3);
    if (s.ends_with("\x0f")) s.remove_suffix(1);
    return s == "\x1b[m" || s == "\x1b[0m";
}

}  // namespace

void terminal_caps_detect_ecma48(TerminalCaps& caps, int colours) {
    bool ok = is_reset(caps.sgr0) && caps.bold == "\x1b[1m" && caps.rev == "\x1b[7m" &&
              (caps.blink.empty() || caps.blink == "\x1b[5m");
    const int checked = std::min(colours, 16);
    for (int c = 0; ok && c < checked; ++c) {
        ok = terminal_expand(caps.setaf, c) == "\x1b[" + colour_parameter(c, false) + "m" &&
             terminal_expand(caps.setab, c) == "\x1b[" + colour_parameter(c, true) + "m";
    }
    caps.ecma48_sgr = ok;
}

void terminal_caps_seven_bit(TerminalCaps& caps, int colours) {
    for (std::string TerminalCaps::*sent : TERMINAL_CAPS_SENT) caps.*sent = terminal_seven_bit_controls(caps.*sent);
    terminal_caps_detect_ecma48(caps, colours);
}

void terminal_caps_pick_standin(TerminalCaps& caps, std::string_view smso, std::string_view smul,
                                bool magic_cookie) {
    caps.rev_standin.clear();
    // Attributes go off only through sgr0.
    if (!caps.rev.empty() || caps.sgr0.empty()) return;
    // Standout and underline of a magic-cookie terminal take a cell of their
    // own (xmc#1 on xtalk).
    if (magic_cookie) smso = smul = {};
    for (std::string_view attribute : {smso, std::string_view(caps.bold), smul, std::string_view(caps.blink)}) {
        if (!attribute.empty()) {
            caps.rev_standin = attribute;
            return;
        }
    }
}

// --- Pens -------------------------------------------------------------------

TerminalPen terminal_pen_of(uint8_t attr, ColourDepth depth, bool monochrome) {
    const CellStyle style = terminal_cell_style(attr, depth, monochrome);
    TerminalPen pen;
    pen.bold = style.bold;
    pen.blink = style.blink;
    pen.reverse = style.reverse;
    if (!monochrome && depth != ColourDepth::none) {
        const PairColours colours = terminal_pair_colours(style.pair, depth);
        pen.fg = colours.fg;
        pen.bg = colours.bg;
    }
    return pen;
}

void terminal_invalidate(FrameState& state) {
    state.valid = false;
    state.pen_known = false;
    state.cursor_known = false;
    state.visibility = -1;
    state.alternate = -1;
}

namespace {

// How one cell's glyph is sent.
const GlyphBytes& glyph(const TerminalCaps& caps, uint8_t byte) {
    return caps.glyphs.glyph[byte];
}

// The bytes that put the terminal in the alternate character set (`on`) or
// out of it, where it is not so already.
std::string charset_change(FrameState& state, bool on, const TerminalCaps& caps) {
    const int want = on ? 1 : 0;
    if (state.alternate == want) return {};
    state.alternate = want;
    return on ? caps.smacs : caps.rmacs;
}

// Shown state of a cell the terminal's blanks cannot stand for: attribute 0,
// which the toolkit never writes, so that the cell is drawn.
constexpr uint8_t kUnknownAttr = 0x00;

// Whether the blanks that clearing and scrolling make are cells of the normal
// attribute ATTR_NORMAL: when the normal pen is the terminal's default, or when the
// terminal erases in the current background colour and the pen is normal.
bool blanks_are_normal(const TerminalPen& normal, const TerminalCaps& caps) {
    return normal == TerminalPen{} || caps.bce;
}

// The cheapest bytes that change the terminal's attribute from `from` (or
// from an unknown one) to `to`.
std::string pen_change(bool known, const TerminalPen& from, const TerminalPen& to, const TerminalCaps& caps) {
    if (known && from == to) return {};
    const bool something_off = !known || (from.bold && !to.bold) || (from.blink && !to.blink) ||
                               (from.reverse && !to.reverse) || (from.standin && !to.standin) ||
                               (from.fg >= 0 && to.fg < 0) ||
                               (from.bg >= 0 && to.bg < 0);
    auto flags_and_colours = [&](bool from_scratch, std::vector<std::string>& p) {
        if (to.bold && (from_scratch || !from.bold)) p.emplace_back("1");
        if (to.blink && (from_scratch || !from.blink)) p.emplace_back("5");
        if (to.reverse && (from_scratch || !from.reverse)) p.emplace_back("7");
        if (to.fg >= 0 && (from_scratch || from.fg != to.fg)) p.push_back(colour_parameter(to.fg, false));
        if (to.bg >= 0 && (from_scratch || from.bg != to.bg)) p.push_back(colour_parameter(to.bg, true));
    };
    if (caps.ecma48_sgr) {
        auto join = [](const std::vector<std::string>& p) {
            std::string s = "\x1b[";
            for (std::size_t i = 0; i < p.size(); ++i) s += (i == 0 ? "" : ";") + p[i];
            return s + "m";
        };
        std::vector<std::string> reset = {"0"};
        flags_and_colours(true, reset);
        std::string from_scratch = reset.size() == 1 ? std::string("\x1b[m") : join(reset);
        if (something_off) return from_scratch;
        std::vector<std::string> changes;
        flags_and_colours(false, changes);
        std::string step = join(changes);
        return step.size() < from_scratch.size() ? step : from_scratch;
    }
    std::string out;
    const bool scratch = something_off;
    if (scratch) out += caps.sgr0;
    if (to.bold && (scratch || !from.bold)) out += caps.bold;
    if (to.blink && (scratch || !from.blink)) out += caps.blink;
    if (to.reverse && (scratch || !from.reverse)) out += caps.rev;
    if (to.standin && (scratch || !from.standin)) out += caps.rev_standin;
    if (to.fg >= 0 && (scratch || from.fg != to.fg)) out += terminal_expand(caps.setaf, to.fg);
    if (to.bg >= 0 && (scratch || from.bg != to.bg)) out += terminal_expand(caps.setab, to.bg);
    return out;
}

// Changes the terminal's attribute to `to`. The terminal's own reset may
// also leave the alternate character set (sgr0 often holds rmacs), so after
// it the character set is not known.
void change_pen(FrameState& state, const TerminalPen& to, const TerminalCaps& caps, std::string& out) {
    const std::string bytes = pen_change(state.pen_known, state.pen, to, caps);
    if (!caps.ecma48_sgr && !caps.sgr0.empty() && bytes.starts_with(caps.sgr0)) state.alternate = -1;
    out += bytes;
    state.pen_known = true;
    state.pen = to;
}

// The pen of attribute `attr` as this terminal can show it: a style it has
// no string for is left out, so that it is neither sent nor waited for.
TerminalPen shown_pen(uint8_t attr, const FrameInput& in, const TerminalCaps& caps) {
    TerminalPen pen = terminal_pen_of(attr, in.depth, in.monochrome);
    pen.bold = pen.bold && !caps.bold.empty();
    pen.blink = pen.blink && !caps.blink.empty();
    pen.standin = pen.reverse && caps.rev.empty() && !caps.rev_standin.empty();
    pen.reverse = pen.reverse && !caps.rev.empty();
    return pen;
}

class FrameWriter {
  public:
    FrameWriter(FrameState& state, const FrameInput& in, const TerminalCaps& caps)
        : state_(state), in_(in), caps_(caps), normal_(shown_pen(ATTR_NORMAL, in, caps)) {}

    std::string out;

    uint8_t byte(int r, int c) const { return in_.cells[index(r, c)]; }
    uint8_t attr(int r, int c) const { return in_.cells[index(r, c) + 1]; }

    bool changed(int r, int c) const {
        const std::size_t s = shown_index(r, c);
        return state_.shown[s] != byte(r, c) || state_.shown[s + 1] != attr(r, c);
    }

    // The bytes that write cell (r, c) with the pen and the character set as
    // they are now (the cell's changes of both included), without writing them.
    std::size_t cost_of_cell(int r, int c, bool& known, TerminalPen& pen, int& alternate) const {
        const TerminalPen want = shown_pen(attr(r, c), in_, caps_);
        const GlyphBytes& g = glyph(caps_, byte(r, c));
        std::size_t n = pen_change(known, pen, want, caps_).size() + g.bytes.size();
        if (caps_.glyphs.uses_alternate && alternate != (g.alternate ? 1 : 0)) {
            n += (g.alternate ? caps_.smacs : caps_.rmacs).size();
            alternate = g.alternate ? 1 : 0;
        }
        known = true;
        pen = want;
        return n;
    }

    void move_to(int r, int c) {
        if (state_.cursor_known && state_.cursor_row == r && state_.cursor_col == c) return;
        std::string best = terminal_expand(caps_.cup, r, c);
        if (state_.cursor_known && state_.cursor_row == r && state_.cursor_col < c) {
            if (!caps_.cuf.empty()) {
                std::string forward = terminal_expand(caps_.cuf, c - state_.cursor_col);
                if (forward.size() < best.size()) best = std::move(forward);
            }
            // Writing the unchanged cells between again may be cheaper still.
            const TerminalPen next = shown_pen(attr(r, c), in_, caps_);
            const std::size_t after_move =
                best.size() + pen_change(state_.pen_known, state_.pen, next, caps_).size();
            bool known = state_.pen_known;
            TerminalPen pen = state_.pen;
            int alternate = state_.alternate;
            std::size_t rewrite = 0;
            int k = state_.cursor_col;
            for (; k < c && rewrite <= after_move; ++k) rewrite += cost_of_cell(r, k, known, pen, alternate);
            if (k == c && rewrite + pen_change(known, pen, next, caps_).size() <= after_move) {
                for (int gap = state_.cursor_col; gap < c; ++gap) put(r, gap);
                return;
            }
        }
        out += best;
        state_.cursor_known = true;
        state_.cursor_row = r;
        state_.cursor_col = c;
    }

    // Clears row r from column c to its end when all of that is normal blanks
    // now and clearing costs less than writing the changed cells; true if so.
    bool clear_tail(int r, int c) {
        if (caps_.el.empty() || !blanks_are_normal(normal_, caps_)) return false;
        long changed_bytes = 0;
        for (int k = c; k < in_.cols; ++k) {
            if (byte(r, k) != ' ' || attr(r, k) != ATTR_NORMAL) return false;
            if (changed(r, k)) changed_bytes += 1;
        }
        const std::size_t cost =
            caps_.el.size() + pen_change(state_.pen_known, state_.pen, normal_, caps_).size();
        if (changed_bytes <= static_cast<long>(cost)) return false;
        move_to(r, c);
        change_pen(state_, normal_, caps_, out);
        out += caps_.el;
        for (int k = c; k < in_.cols; ++k) {
            const std::size_t s = shown_index(r, k);
            state_.shown[s] = ' ';
            state_.shown[s + 1] = ATTR_NORMAL;
        }
        return true;
    }

    // Writes cell (r, c) where the cursor is, and records it as shown.
    void put(int r, int c) {
        const bool last_cell = r == in_.rows - 1 && c == in_.cols - 1;
        // A terminal that wraps at once would scroll on the bottom-right cell.
        if (last_cell && caps_.auto_margin && !caps_.late_wrap) {
            put_last_cell(r, c);
            return;
        }
        write_cell(r, c);
        record_shown(r, c);
        if (c == in_.cols - 1) {
            state_.cursor_known =
                false;  // at the margin: where the next character goes depends on the terminal
        } else {
            state_.cursor_col = c + 1;
        }
    }

    // Ends the frame in the terminal's normal character set, the one the
    // rest of the back end (the bell, the give-back) writes in.
    void leave_alternate_set() {
        if (state_.alternate != 0 && caps_.glyphs.uses_alternate) out += charset_change(state_, false, caps_);
    }

  private:
    // The cell's attribute and glyph, in the character set the glyph needs.
    void write_cell(int r, int c) {
        change_pen(state_, shown_pen(attr(r, c), in_, caps_), caps_, out);
        const GlyphBytes& g = glyph(caps_, byte(r, c));
        if (caps_.glyphs.uses_alternate) out += charset_change(state_, g.alternate, caps_);
        out += g.bytes;
    }

    void record_shown(int r, int c) {
        const std::size_t s = shown_index(r, c);
        state_.shown[s] = byte(r, c);
        state_.shown[s + 1] = attr(r, c);
    }

    // The bottom-right cell of a terminal that wraps at once: written with
    // the margins off where the terminal can turn them off and on again; else written one
    // column to the left and pushed into place by inserting the cell that
    // belongs there before it. A terminal that can do neither keeps what it
    // shows there (the cell stays changed).
    void put_last_cell(int r, int c) {
        state_.cursor_known = false;
        if (!caps_.rmam.empty() && !caps_.smam.empty()) {
            out += caps_.rmam;
            write_cell(r, c);
            out += caps_.smam;
            record_shown(r, c);
            return;
        }
        const bool can_insert = !caps_.ich1.empty() || !caps_.ich.empty() || !caps_.smir.empty();
        if (c < 1 || !can_insert) return;
        out += terminal_expand(caps_.cup, r, c - 1);
        write_cell(r, c);
        out += terminal_expand(caps_.cup, r, c - 1);
        if (!caps_.ich1.empty() || !caps_.ich.empty()) {
            out += caps_.ich1.empty() ? terminal_expand(caps_.ich, 1) : caps_.ich1;
            write_cell(r, c - 1);
        } else {
            out += caps_.smir;
            write_cell(r, c - 1);
            out += caps_.rmir;
        }
        record_shown(r, c);
        record_shown(r, c - 1);
    }

    FrameState& state_;
    const FrameInput& in_;
    const TerminalCaps& caps_;
    TerminalPen normal_;  // the pen of the normal attribute

    std::size_t index(int r, int c) const {
        return (static_cast<std::size_t>(r) * static_cast<std::size_t>(in_.screen_cols) +
                static_cast<std::size_t>(c)) *
               2;
    }
    std::size_t shown_index(int r, int c) const {
        return (static_cast<std::size_t>(r) * static_cast<std::size_t>(state_.cols) +
                static_cast<std::size_t>(c)) *
               2;
    }
};

void set_visibility(FrameState& state, int visibility, const TerminalCaps& caps, std::string& out) {
    if (visibility == state.visibility) return;
    if (visibility == 0) {
        out += caps.civis;
    } else if (visibility == 2 && !caps.cvvis.empty()) {
        // Some terminals' very visible cursor does not show a hidden one.
        if (state.visibility != 1) out += caps.cnorm;
        out += caps.cvvis;
    } else {
        out += caps.cnorm;
    }
    state.visibility = visibility;
}

// Rows of the new frame that the terminal shows `shift` rows further down
// (shift > 0: the contents moved up) or up (shift < 0).
struct Scroll {
    int top = 0;  // the scrolling region, rows shown
    int bottom = -1;
    int shift = 0;
    long saving = 0;  // estimated bytes saved
};

// The one block move worth making, if any: the longest run of rows that each
// equal the row `shift` away in what is shown (and differ from the row in
// place), for the shift that saves the most.
Scroll find_scroll(const FrameState& state, const FrameInput& in, bool normal_blanks) {
    Scroll best;
    const int rows = state.rows;
    const int cols = state.cols;
    if (rows < 3) return best;
    const std::size_t row_bytes = static_cast<std::size_t>(cols) * 2;
    auto now_row = [&](int r) {
        return std::string_view(
            reinterpret_cast<const char*>(in.cells.data()) +
                static_cast<std::size_t>(r) * static_cast<std::size_t>(in.screen_cols) * 2,
            row_bytes);
    };
    auto shown_row = [&](int r) {
        return std::string_view(
            reinterpret_cast<const char*>(state.shown.data()) + static_cast<std::size_t>(r) * row_bytes,
            row_bytes);
    };
    std::vector<long> redraw(static_cast<std::size_t>(rows));  // changed cells of each row, drawn in place
    std::vector<long> filled(static_cast<std::size_t>(rows));  // cells of each new row that are not blank
    for (int r = 0; r < rows; ++r) {
        const std::string_view now = now_row(r);
        const std::string_view old = shown_row(r);
        long changed = 0;
        long nonblank = 0;
        for (std::size_t c = 0; c < row_bytes; c += 2) {
            if (now[c] != old[c] || now[c + 1] != old[c + 1]) ++changed;
            if (!normal_blanks || now[c] != ' ' || now[c + 1] != static_cast<char>(ATTR_NORMAL)) ++nonblank;
        }
        redraw[static_cast<std::size_t>(r)] = changed;
        filled[static_cast<std::size_t>(r)] = nonblank;
    }
    auto moved = [&](int r, int from) {
        return redraw[static_cast<std::size_t>(r)] > 0 && now_row(r) == shown_row(from);
    };
    for (int shift = -(rows - 1); shift <= rows - 1; ++shift) {
        if (shift == 0) continue;
        const int k = shift > 0 ? shift : -shift;
        int r = shift > 0 ? 0 : k;
        const int end = shift > 0 ? rows - k : rows;
        while (r < end) {
            if (!moved(r, r + shift)) {
                ++r;
                continue;
            }
            const int first = r;
            long saving = 0;
            while (r < end && moved(r, r + shift)) saving += redraw[static_cast<std::size_t>(r++)] + 8;
            // The rows the move leaves blank are drawn again in full.
            Scroll s;
            s.shift = shift;
            s.top = shift > 0 ? first : first - k;
            s.bottom = shift > 0 ? r - 1 + k : r - 1;
            const int blank_from = shift > 0 ? s.bottom - k + 1 : s.top;
            for (int b = blank_from; b < blank_from + k; ++b) saving -= filled[static_cast<std::size_t>(b)];
            saving -= 30 + k;  // the region, the moves and the scrolls themselves
            s.saving = saving;
            if (s.saving > best.saving) best = s;
        }
    }
    return best;
}

std::string repeat_or_parameter(const std::string& one, const std::string& many, int n) {
    std::string repeated;
    for (int i = 0; i < n; ++i) repeated += one;
    if (!many.empty()) {
        std::string once = terminal_expand(many, n);
        if (once.size() < repeated.size() || one.empty()) return once;
    }
    return repeated;
}

// Moves the rows of `s` on the terminal and in `state`.
void apply_scroll(FrameState& state, const Scroll& s, int terminal_rows, const TerminalPen& normal,
                  const TerminalCaps& caps, std::string& out) {
    const int k = s.shift > 0 ? s.shift : -s.shift;
    // The lines the terminal brings in are blanks of the normal attribute
    // where the terminal erases in the current background; elsewhere they are
    // drawn again.
    const bool normal_blanks = blanks_are_normal(normal, caps);
    change_pen(state, normal_blanks ? normal : TerminalPen{}, caps, out);
    out += terminal_expand(caps.csr, s.top, s.bottom);
    if (s.shift > 0) {
        out += terminal_expand(caps.cup, s.bottom, 0);
        out += repeat_or_parameter(caps.ind, caps.indn, k);
    } else {
        out += terminal_expand(caps.cup, s.top, 0);
        out += repeat_or_parameter(caps.ri, caps.rin, k);
    }
    // The whole terminal scrolls again, as it did before.
    out += terminal_expand(caps.csr, 0, std::max(terminal_rows, state.rows) - 1);
    state.cursor_known = false;

    const std::size_t row_bytes = static_cast<std::size_t>(state.cols) * 2;
    auto row = [&](int r) {
        return state.shown.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(r) * row_bytes);
    };
    auto blank = [&](int r) {
        for (auto it = row(r); it != row(r + 1); it += 2) {
            it[0] = ' ';
            it[1] = normal_blanks ? ATTR_NORMAL : kUnknownAttr;
        }
    };
    if (s.shift > 0) {
        std::copy(row(s.top + k), row(s.bottom + 1), row(s.top));
        for (int r = s.bottom - k + 1; r <= s.bottom; ++r) blank(r);
    } else {
        std::copy_backward(row(s.top), row(s.bottom - k + 1), row(s.bottom + 1));
        for (int r = s.top; r < s.top + k; ++r) blank(r);
    }
}

// Starts from a cleared screen of rows x cols blanks: the attributes reset
// (the normal pen set first where the terminal's blanks then are normal ones),
// the alternate character set made usable where the glyphs need it.
void clear_screen(FrameState& state, int rows, int cols, const TerminalPen& normal, const TerminalCaps& caps,
                  std::string& out) {
    const bool normal_blanks = blanks_are_normal(normal, caps);
    out += caps.sgr0;
    state.pen_known = true;
    state.pen = TerminalPen{};
    state.alternate = -1;
    if (caps.glyphs.uses_alternate) out += caps.enacs;
    if (normal_blanks) {
        out += pen_change(true, TerminalPen{}, normal, caps);
        state.pen = normal;
    }
    out += caps.clear;
    state.cursor_known = true;
    state.cursor_row = 0;
    state.cursor_col = 0;
    state.rows = rows;
    state.cols = cols;
    state.shown.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) * 2, 0);
    for (std::size_t i = 0; i < state.shown.size(); i += 2) {
        state.shown[i] = ' ';
        state.shown[i + 1] = normal_blanks ? ATTR_NORMAL : kUnknownAttr;
    }
    state.valid = true;
}

}  // namespace

std::string terminal_present_frame(FrameState& state, const FrameInput& in, const TerminalCaps& caps) {
    const int rows = std::max(in.rows, 0);
    const int cols = std::max(in.cols, 0);
    FrameWriter w(state, in, caps);
    const bool on_screen =
        in.cursor.col >= 0 && in.cursor.row >= 0 && in.cursor.col < cols && in.cursor.row < rows;
    const int visibility = on_screen ? terminal_cursor_visibility(in.cursor.start, in.cursor.end) : 0;
    // A cursor that goes away goes before the drawing, so that it is not seen
    // running over the screen.
    if (visibility == 0) set_visibility(state, 0, caps, w.out);

    const TerminalPen normal = shown_pen(ATTR_NORMAL, in, caps);
    const bool normal_blanks = blanks_are_normal(normal, caps);
    if (!state.valid || state.rows != rows || state.cols != cols)
        clear_screen(state, rows, cols, normal, caps, w.out);

    const bool can_scroll = !caps.csr.empty() && (!caps.ind.empty() || !caps.indn.empty()) &&
                            (!caps.ri.empty() || !caps.rin.empty());
    if (can_scroll) {
        const Scroll s = find_scroll(state, in, normal_blanks);
        if (s.saving > 0) apply_scroll(state, s, in.terminal_rows, normal, caps, w.out);
    }

    for (int r = 0; r < rows; ++r) {
        int c = 0;
        while (c < cols) {
            if (!w.changed(r, c)) {
                ++c;
                continue;
            }
            if (w.clear_tail(r, c)) break;
            w.move_to(r, c);
            while (c < cols && w.changed(r, c)) w.put(r, c++);
        }
    }

    w.leave_alternate_set();
    if (visibility != 0) {
        w.move_to(in.cursor.row, in.cursor.col);
        set_visibility(state, visibility, caps, w.out);
    }
    return std::move(w.out);
}
