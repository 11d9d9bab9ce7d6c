// The byte budgets of the terminal's output, without a pseudo-terminal: the
// program's screens are driven on the in-memory back end with scripted keys
// (the main menu's light bar, the review's Downs within the page and those
// that scroll), each screen it waits on is presented through the pure
// presentation step with the capabilities of screen, tmux-256color and
// xterm-256color from the terminal database, replayed into the terminal
// model, and measured with the byte-cost model (tests/support/terminal_cost.h).
//
// Two bounds for each kind of action: the goal of docs/performance.md (no
// action sends more than 1.25 times the least its changed cells can cost),
// and the bytes the presentation sends today on average with a margin of a
// few bytes, so that a lost optimisation fails even where it keeps the goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/terminal_present.h"
#include "platform/terminal_terminfo.h"
#include "shell/shell_harness.h"
#include "support/terminal_cost.h"
#include "support/terminal_expect.h"
#include "support/terminal_model.h"

namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr double kGoal = 1.25;         // at most this many times the minimal bytes, per action
constexpr double kAverageSlack = 2.5;  // bytes an action may cost on average beyond today's

enum class Action { bar_move, review_down_within_page, review_down_scroll };

struct Budget {
    const char* term;
    ColourDepth depth;
    Action action;
    double average_bytes;  // what an action sends today, on average
};

// Measured with this test's own script (TERMCOST_BUDGET=1 prints them).
constexpr std::array<Budget, 9> kBudgets = {{
    {"screen", ColourDepth::eight, Action::bar_move, 112.4},
    {"screen", ColourDepth::eight, Action::review_down_within_page, 162.4},
    {"screen", ColourDepth::eight, Action::review_down_scroll, 268.3},
    {"tmux-256color", ColourDepth::sixteen, Action::bar_move, 99.9},
    {"tmux-256color", ColourDepth::sixteen, Action::review_down_within_page, 162.4},
    {"tmux-256color", ColourDepth::sixteen, Action::review_down_scroll, 268.3},
    {"xterm-256color", ColourDepth::sixteen, Action::bar_move, 99.9},
    {"xterm-256color", ColourDepth::sixteen, Action::review_down_within_page, 162.4},
    {"xterm-256color", ColourDepth::sixteen, Action::review_down_scroll, 226.5},
}};

const char* action_name(Action a) {
    switch (a) {
        case Action::bar_move:
            return "bar move";
        case Action::review_down_within_page:
            return "review Down within the page";
        case Action::review_down_scroll:
            return "review Down that scrolls";
    }
    return "";
}

// A session of the program: the start-up menu's "Use defaults", Right and Left
// along the main menu, then Poem runs of 20 lines with Down through each
// review; which screen reads follow which kind of key.
struct RecordedSession {
    std::unique_ptr<ShellRun> run = std::make_unique<ShellRun>();
    std::vector<std::size_t> bar_moves;  // screens that answer a Right or a Left
    std::vector<std::size_t> downs;      // screens that answer a Down in the review
};

RecordedSession record_session() {
    RecordedSession s;
    ShellRun& r = *s.run;
    r.type("<enter>");
    // An extended key is two reads (0, then the scan code): the answer is the
    // screen at the read after its second byte.
    for (int i = 0; i < 12; ++i) s.bar_moves.push_back(r.type(i < 6 ? "<right>" : "<left>") + 2);
    for (int poem = 0; poem < 3; ++poem) {
        r.type(poem == 0 ? "P" : "<enter>");
        r.type("20<enter>");
        for (int i = 0; i < 45; ++i) s.downs.push_back(r.type("<down>") + 2);
        r.type("<esc>");
    }
    r.type("<esc>");
    r.run();
    return s;
}

struct Tally {
    std::size_t actions = 0;
    std::size_t bytes = 0;
    std::size_t min_bytes = 0;
    double worst_ratio = 0;
    std::size_t worst_bytes = 0;
    std::size_t worst_min = 0;
};

// Presents every recorded screen on `term` and tallies each kind of action;
// the model must show every screen.
std::map<Action, Tally> measure(const RecordedSession& s, const Budget& b) {
    TerminalCaps caps;
    int colours = 0;
    EXPECT_TRUE(terminal_caps_lookup(b.term, caps, colours)) << b.term;
    terminal_caps_detect_ecma48(caps, std::min(colours, 16));
    const Platform& p = s.run->platform.operator*();
    TerminalModel model(kRows, kCols);
    FrameState state;
    std::map<Action, Tally> tallies;
    std::vector<uint8_t> previous;
    for (std::size_t read = 0; read < p.screens_at_reads.size(); ++read) {
        const std::vector<uint8_t>& cells = p.screens_at_reads[read];
        FrameInput in;
        in.cells = cells;
        in.screen_cols = kCols;
        in.rows = kRows;
        in.cols = kCols;
        in.cursor = p.cursor_at_reads[read];
        in.depth = b.depth;
        const ModelGrid before = model.grid;
        const ModelAttr pen_before = model.pen();
        model.mark();
        const std::string bytes = terminal_present_frame(state, in, caps);
        model.feed(bytes);
        EXPECT_EQ(model_differences(model, cells, kCols, kRows, kCols, in.cursor, b.depth, false, true), "")
            << b.term << ", screen " << read;
        const bool bar = std::find(s.bar_moves.begin(), s.bar_moves.end(), read) != s.bar_moves.end();
        const bool down = std::find(s.downs.begin(), s.downs.end(), read) != s.downs.end();
        if (!bar && !down) continue;
        const OutputCost cost = output_cost(before, pen_before, model, bytes.size());
        if (cost.changed_rows == 0) continue;  // a Down on the last line
        bool text_changed = false;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                text_changed = text_changed ||
                               before[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].glyph !=
                                   model.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].glyph;
        const Action kind = bar            ? Action::bar_move
                            : text_changed ? Action::review_down_scroll
                                           : Action::review_down_within_page;
        Tally& t = tallies[kind];
        ++t.actions;
        t.bytes += cost.bytes_sent;
        t.min_bytes += cost.min_bytes;
        const double ratio = static_cast<double>(cost.bytes_sent) /
                             static_cast<double>(std::max<std::size_t>(cost.min_bytes, 1));
        if (ratio > t.worst_ratio) {
            t.worst_ratio = ratio;
            t.worst_bytes = cost.bytes_sent;
            t.worst_min = cost.min_bytes;
        }
    }
    return tallies;
}

TEST(TerminalBudget, TheLightBarAndTheReviewKeepTheirByteBudgets) {
    const RecordedSession s = record_session();
    ASSERT_EQ(s.run->status, std::optional<int>(0)) << "the session ended otherwise";
    for (const Budget& b : kBudgets) {
        SCOPED_TRACE(std::string(b.term) + ", " + action_name(b.action));
        const std::map<Action, Tally> tallies = measure(s, b);
        ASSERT_TRUE(tallies.contains(b.action)) << "no such action in the session";
        const Tally& t = tallies.at(b.action);
        const double average = static_cast<double>(t.bytes) / static_cast<double>(t.actions);
        if (std::getenv("TERMCOST_BUDGET") != nullptr)
            std::printf("%s, %s: %zu actions, %.1f bytes on average, minimal %.1f, worst %zu / %zu (%.2f)\n",
                        b.term, action_name(b.action), t.actions, average,
                        static_cast<double>(t.min_bytes) / static_cast<double>(t.actions), t.worst_bytes,
                        t.worst_min, t.worst_ratio);
        EXPECT_LE(t.worst_ratio, kGoal)
            << "the worst action sent " << t.worst_bytes << " bytes, minimal " << t.worst_min;
        EXPECT_LE(average, b.average_bytes + kAverageSlack)
            << "today's presentation sends " << b.average_bytes;
    }
}

}  // namespace
