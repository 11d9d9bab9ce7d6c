// Looking a keystroke up in a key table.
#include "toolkit/key_table.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

// Each row of the probe table has its own action, so a lookup that lands on the wrong row returns
// a visibly different value.
enum class Probe : uint8_t { plain_h, up, letters, enter };

// 'H' and the Up arrow's scan code are the same byte: the table must not
// confuse a plain key with an extended one.
const std::array<KeyRow<Probe>, 4> PROBE_KEYS = {{
    {{'H', 0}, Probe::plain_h, "", "a probe", ""},
    {extended_key(scans::UP), Probe::up, "", "a probe", ""},
    {{'a', 0}, Probe::letters, "", "a probe", "", 'z'},
    {{keys::ENTER, 0}, Probe::enter, "", "a probe", ""},
}};

// A plain key matches on its key code alone: Enter with scan code 0x20 still finds its row. The
// scan code decides only for extended keys, so byte 72 gives plain_h or up depending on which
// field holds it.
TEST(KeyTable, FindsTheRowOfEachKeystroke) {
    struct Case {
        const char* description;
        Keystroke stroke;
        // Empty when no row binds the stroke.
        std::optional<Probe> action;
    };
    // The range row includes both its ends: 'z' is 0x7A and matches, '{' is 0x7B and does not.
    const Case cases[] = {
        {"a plain key by its key code", {'H', 0}, Probe::plain_h},
        {"an extended key by its scan code", extended_key(scans::UP), Probe::up},
        {"the plain key of the same byte as a scan code", {scans::UP, 0}, Probe::plain_h},
        {"an extended key whose scan code is a plain key's code", extended_key('H'), Probe::up},
        {"the first key of a range", {'a', 0}, Probe::letters},
        {"the last key of a range", {'z', 0}, Probe::letters},
        {"a key just past a range", {'{', 0}, std::nullopt},
        {"an extended key no row binds", extended_key(scans::DOWN), std::nullopt},
        {"a plain key no row binds", {keys::ESC, 0}, std::nullopt},
        {"a plain key carrying a stray scan code", {keys::ENTER, 0x20}, Probe::enter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(bound_action<Probe>(PROBE_KEYS, c.stroke), c.action);
    }
}

TEST(KeyTable, SummariesJoinTheRowsThatHaveOne) {
    // The row without a summary sits between two that have one, so joining it anyway would show as
    // a doubled separator.
    const std::array<KeyRow<Probe>, 3> rows = {{
        {{'H', 0}, Probe::plain_h, "", "", "H helps"},
        {{'h', 0}, Probe::plain_h, "", "", ""},
        {{keys::ENTER, 0}, Probe::enter, "", "", "Enter ends"},
    }};
    EXPECT_EQ(key_summaries<Probe>(rows), "H helps, Enter ends");
}

}  // namespace
