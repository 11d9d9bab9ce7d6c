// The byte-cost model of the terminal's output: see terminal_cost.h.
#include "support/terminal_cost.h"

#include <optional>
#include <vector>

namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// Rows and columns count from 0 here and from 1 on the terminal: row 0, column 0 gives "ESC [ 1 ;
// 1 H", 6 bytes. The length grows with the digits, which is why the text is built rather than a
// fixed cost assumed.
std::string cursor_to(int r, int c) {
    return "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
}

}  // namespace

// A negative colour selects the terminal's default (39 or 49), 0 to 7 the basic codes, 8 to 15 the
// bright ones, and anything higher the indexed form. Foreground 12 on the default background in
// bold gives 30 + 60 + 4 = 94, hence "ESC [ 94;49;1 m"; foreground 200 gives "38;5;200".
std::string sgr_from_scratch(const ModelAttr& a) {
    std::vector<std::string> p;
    auto colour = [&p](int c, int base) {
        if (c < 0)
            p.push_back(std::to_string(base + 9));
        else if (c < 8)
            p.push_back(std::to_string(base + c));
        else if (c < 16)
            p.push_back(std::to_string(base + 60 + c - 8));
        else
            p.push_back(std::to_string(base + 8) + ";5;" + std::to_string(c));
    };
    colour(a.fg, 30);
    colour(a.bg, 40);
    if (a.bold) p.emplace_back("1");
    if (a.blink) p.emplace_back("5");
    if (a.reverse) p.emplace_back("7");
    std::string s = "\x1b[";
    for (std::size_t i = 0; i < p.size(); ++i) s += (i ? ";" : "") + p[i];
    return s + "m";
}

// `pen` is a copy that follows the last cell counted and carries over from row to row, so a colour
// is paid for again only when it changes. Both grids must have the same size.
std::size_t minimal_bytes(const ModelGrid& before, const TerminalModel& after, ModelAttr pen) {
    std::size_t total = 0;
    for (int r = 0; r < after.rows(); ++r) {
        const auto& b = before[at(r)];
        const auto& a = after.grid[at(r)];
        bool in_run = false;
        for (int c = 0; c < after.cols(); ++c) {
            const ModelCell& cell = a[at(c)];
            if (b[at(c)] == cell) {
                in_run = false;
                continue;
            }
            if (!in_run) total += cursor_to(r, c).size();
            // An unchanged cell ends the run, so changes at columns 3 and 5 cost two cursor
            // positionings and changes at 3 and 4 cost one.
            in_run = true;
            if (!(cell.attr == pen)) {
                pen = cell.attr;
                total += sgr_from_scratch(cell.attr).size();
            }
            total += cell.glyph.size();
        }
    }
    return total;
}

namespace {

// The bytes of row r from its first to its last changed cell, as defined in
// the header; 0 when none of its cells changed.
std::size_t changed_row_bytes(const ModelGrid& before, const TerminalModel& after, int r) {
    const auto& b = before[at(r)];
    const auto& a = after.grid[at(r)];
    int first = -1;
    int last = -1;
    for (int c = 0; c < after.cols(); ++c) {
        if (!(b[at(c)] == a[at(c)])) {
            if (first < 0) first = c;
            last = c;
        }
    }
    // 0 is free to mean "unchanged", since a changed row costs at least its cursor positioning.
    if (first < 0) return 0;
    std::size_t bytes = cursor_to(r, first).size();
    // Unset at first, so the row's first cell pays for an SGR sequence whatever the pen was;
    // minimal_bytes starts from the real pen instead.
    std::optional<ModelAttr> run;
    for (int c = first; c <= last; ++c) {
        const ModelCell& cell = a[at(c)];
        if (!run || !(*run == cell.attr)) {
            run = cell.attr;
            bytes += sgr_from_scratch(cell.attr).size();
        }
        bytes += cell.glyph.size();
    }
    return bytes;
}

}  // namespace

// The rows sent are found from the marks in `after.written`, so the model's marks must have been
// cleared with mark() when `before` was taken; older marks would count as output of this action.
OutputCost output_cost(const ModelGrid& before, const ModelAttr& pen_before, const TerminalModel& after,
                       std::size_t bytes_sent) {
    OutputCost cost;
    cost.bytes_sent = bytes_sent;
    cost.min_bytes = minimal_bytes(before, after, pen_before);
    for (int r = 0; r < after.rows(); ++r) {
        bool sent = false;
        for (const bool written : after.written[at(r)]) sent = sent || written;
        const std::size_t row = changed_row_bytes(before, after, r);
        if (sent) ++cost.rows_sent;
        if (row == 0) {
            if (sent) ++cost.idle_rows_sent;
            continue;
        }
        ++cost.changed_rows;
        cost.row_bytes += row;
    }
    return cost;
}
