// The back end's own expansion of terminfo strings against the terminal
// library's (tiparm), for every parameterised capability the presentation
// reads, of every installed type, over a table of parameters.
#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal_expand.h"
#include "platform/terminal_present.h"
#include "platform/terminal_terminfo.h"
#include "support/terminal_expect.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Last: the database header defines macros with common names.
#include <curses.h>
#include <term.h>

namespace {

struct Parameters {
    int p1;
    int p2;
};

struct ExpandedCapability {
    const char* name;
    std::string TerminalCaps::*cap;
    std::vector<Parameters> parameters;
};

// What the presentation expands, with the parameters it gives: screen
// places up to 25 x 80 and beyond (two- and three-digit forms), the sixteen
// colours, counts of columns and lines.
const std::vector<ExpandedCapability>& expanded_capabilities() {
    static const std::vector<ExpandedCapability> table = {
        {"cup", &TerminalCaps::cup, {{0, 0}, {1, 2}, {9, 9}, {10, 10}, {23, 79}, {24, 79}, {31, 95}, {99, 199}, {120, 7}}},
        {"csr", &TerminalCaps::csr, {{0, 24}, {3, 20}, {0, 99}, {10, 11}}},
        {"setaf", &TerminalCaps::setaf, {{0, 0}, {1, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {15, 0}}},
        {"setab", &TerminalCaps::setab, {{0, 0}, {1, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {15, 0}}},
        {"cuf", &TerminalCaps::cuf, {{1, 0}, {2, 0}, {10, 0}, {79, 0}}},
        {"indn", &TerminalCaps::indn, {{1, 0}, {2, 0}, {24, 0}}},
        {"rin", &TerminalCaps::rin, {{1, 0}, {2, 0}, {24, 0}}},
        {"ich", &TerminalCaps::ich, {{1, 0}, {2, 0}}},
    };
    return table;
}

// The terminal library's own expansion of `cap` (tiparm), without padding;
// nothing when the library refuses it.
std::optional<std::string> library_expansion(const std::string& cap, Parameters p) {
    const char* out = tiparm(cap.c_str(), p.p1, p.p2);
    if (out == nullptr) return std::nullopt;
    return terminal_strip_padding(out);
}

TEST(TerminalExpand, EveryCapabilityOfEveryInstalledTypeExpandsAsTheLibraryDoes) {
    int compared = 0;
    std::vector<std::string> differences;
    for (const std::string& name : installed_terminal_types()) {
        TerminalCaps caps;
        int colours = 0;
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
        const bool found = terminal_caps_lookup(name.c_str(), caps, colours);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
        if (!found) continue;
        for (const ExpandedCapability& c : expanded_capabilities()) {
            const std::string& cap = caps.*(c.cap);
            if (cap.empty()) continue;
            for (const Parameters p : c.parameters) {
                const std::optional<std::string> theirs = library_expansion(cap, p);
                if (!theirs) continue;
                ++compared;
                const std::string ours = terminal_expand(cap, p.p1, p.p2);
                if (ours != *theirs && differences.size() < 20)
                    differences.push_back(name + " " + c.name + "(" + std::to_string(p.p1) + ", " +
                                          std::to_string(p.p2) + "): " + testing::PrintToString(ours) +
                                          ", the library " + testing::PrintToString(*theirs));
            }
        }
    }
    std::cout << compared << " expansions compared with the library's\n";
    EXPECT_GT(compared, 10000);
    for (const std::string& d : differences) ADD_FAILURE() << d;
}

// The shapes the sweep found wrong once, each on its own: a conditional
// nested inside the branch that is skipped.
TEST(TerminalExpand, AConditionalInsideASkippedBranchIsSkippedWhole) {
    struct Case {
        const char* what;
        const char* cap;
        Parameters p;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"then-part skipped, nested if-else inside", "%?%p1%{8}%<%t%?%p1%{1}%=%tA%eB%;%eC%;", {9, 0}, "C"},
        {"then-part run, nested if-else inside", "%?%p1%{8}%<%t%?%p1%{1}%=%tA%eB%;%eC%;", {1, 0}, "A"},
        {"else-part skipped after a run then-part", "%?%p1%{8}%<%tX%e%?%p1%{9}%=%tY%eZ%;%;", {1, 0}, "X"},
        {"else-if chain, last branch", "%?%p1%{1}%=%tA%e%p1%{2}%=%tB%eC%;", {3, 0}, "C"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terminal_expand(c.cap, c.p.p1, c.p.p2), c.expected) << c.what;
        const std::optional<std::string> theirs = library_expansion(c.cap, c.p);
        ASSERT_TRUE(theirs.has_value()) << c.what;
        EXPECT_EQ(*theirs, c.expected) << c.what << ": the library";
    }
}

}  // namespace
