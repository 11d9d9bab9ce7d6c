// A storm of random keys and mouse events through the whole program on the
// in-memory back end: at least a million of them read, printable, control and
// extended keys, clicks, releases, double clicks and wheel turns, from a fixed
// seed, with the window stack's invariants checked at every read.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "screens/main_menu.h"
#include "support/program_harness.h"
#include "support/test_support.h"
#include "toolkit/keyboard.h"

namespace {

// A million keys in all, in four shards of their own seeds, so that the test
// command runs them side by side.
constexpr std::size_t STORM_KEYS = 1'000'000;
constexpr std::size_t STORM_SHARDS = 4;
constexpr std::size_t SHARD_KEYS = STORM_KEYS / STORM_SHARDS;
// Keys offered to one session; it reads some of them and the next session
// goes on with the keys it left.
constexpr std::size_t SESSION_KEYS = 4'000;

// Where the storm's clicks land: the menu's caption row now and then, else
// anywhere on the 80 x 25 screen or just off it (dropped by the seam).
MouseEvent random_mouse_event(std::mt19937& rng) {
    static constexpr MouseAction kActions[] = {MouseAction::press,    MouseAction::press,
                                               MouseAction::release,  MouseAction::double_click,
                                               MouseAction::wheel_up, MouseAction::wheel_down};
    std::uniform_int_distribution<int> percent(0, 99);
    const MouseAction action =
        kActions[std::uniform_int_distribution<std::size_t>(0, std::size(kActions) - 1)(rng)];
    const auto col = static_cast<int16_t>(std::uniform_int_distribution<int>(-1, 80)(rng));
    const auto row =
        static_cast<int16_t>(percent(rng) < 30 ? 1 : std::uniform_int_distribution<int>(-1, 25)(rng));
    return MouseEvent{action, col, row};
}

// One keystroke in the storm's mix: mostly printable characters, Enter and
// the editing and moving keys, now and then another control byte, a byte above
// 127, an unknown extended key or Esc; and, one time in ten, a mouse event.
void add_random_key(std::mt19937& rng, std::vector<ScriptedKey>& keys) {
    static constexpr uint8_t kScans[] = {scans::HOME, scans::UP,   scans::PGUP, scans::LEFT,   scans::RIGHT,
                                         scans::END,  scans::DOWN, scans::PGDN, scans::INSERT, scans::DELETE};
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> any_byte(0, 255);
    const bool ahead = percent(rng) < 10;
    auto push = [&](int byte) { keys.push_back(ScriptedKey{static_cast<uint8_t>(byte), ahead}); };
    if (percent(rng) < 10) {
        keys.push_back(ScriptedKey{0, ahead, random_mouse_event(rng)});
        return;
    }
    const int kind = percent(rng);
    if (kind < 40) {
        push(std::uniform_int_distribution<int>(0x20, 0x7E)(rng));
    } else if (kind < 55) {
        push(keys::ENTER);
    } else if (kind < 80) {
        push(0);
        push(percent(rng) < 90
                 ? kScans[std::uniform_int_distribution<std::size_t>(0, std::size(kScans) - 1)(rng)]
                 : any_byte(rng));
    } else if (kind < 88) {
        push(keys::BACKSPACE);
    } else if (kind < 94) {
        push(std::uniform_int_distribution<int>(0x01, 0x1F)(rng));
    } else if (kind < 98) {
        push(std::uniform_int_distribution<int>(0x7F, 0xFF)(rng));
    } else {
        push(keys::ESC);
    }
}

// The last input a session read, taken from the start of the session as the
// program reads it: a byte, 0 and a scan code, or a mouse event.
Input last_input(std::span<const ScriptedKey> read) {
    Input last;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (read[i].mouse) {
            last = {{}, read[i].mouse};
        } else if (read[i].byte == keys::EXTENDED && i + 1 < read.size() && !read[i + 1].mouse) {
            last = {{keys::EXTENDED, read[++i].byte}, std::nullopt};
        } else {
            last = {{read[i].byte, 0}, std::nullopt};
        }
    }
    return last;
}

// A click on "Quit" of the main menu (screen columns 43-46 of row 2).
bool clicks_quit(const std::optional<MouseEvent>& mouse) {
    return mouse && (mouse->action == MouseAction::press || mouse->action == MouseAction::double_click) &&
           mouse->row == 1 && mouse->col >= 42 && mouse->col <= 45;
}

std::string described(const Input& last) {
    if (last.mouse) {
        return "mouse event " + std::to_string(static_cast<int>(last.mouse->action)) + " at " +
               std::to_string(last.mouse->col) + "," + std::to_string(last.mouse->row);
    }
    return "key " + std::to_string(last.key.key) + "/" + std::to_string(last.key.scan);
}

// How a session ended must follow from its keys: "Quit" is chosen with its
// hotkey or with Enter, and the main menu is left with Esc or when the keys
// have run out. Returns what is wrong, "" when nothing is.
std::string ending_problem(const HarnessRun& run, const Input& last) {
    if (run.exited) return "ended through program_exit, status " + std::to_string(run.exit_status);
    const bool by_key = !last.mouse;
    if (run.result == MAIN_MENU_QUIT) {
        if (by_key && (last.key.key == 'q' || last.key.key == 'Q' || last.key.key == keys::ENTER)) return "";
        if (clicks_quit(last.mouse)) return "";
        return "quit after " + described(last);
    }
    if (run.result == MENU_ESCAPED) {
        if (run.keys_left == 0 || (by_key && last.key.key == keys::ESC)) return "";
        return "left the main menu after " + described(last) + " with keys to spare";
    }
    return "main menu result " + std::to_string(run.result);
}

class KeyStorm : public testing::TestWithParam<unsigned> {};

TEST_P(KeyStorm, RandomKeysKeepTheWindowStackWhole) {
    TempDir dir;
    write_harness_vocabulary(dir.path);
    ScopedCurrentDir in_dir(dir.path);

    std::mt19937 rng(GetParam());
    std::size_t keys_read = 0;
    std::size_t sessions = 0;
    std::size_t quits = 0;
    std::size_t quits_by_click = 0;
    std::size_t escapes = 0;
    std::uintmax_t output_bytes = 0;
    std::uintmax_t largest_output = 0;
    const auto started = std::chrono::steady_clock::now();
    // One stream of keys, drawn as the sessions need them.
    std::vector<ScriptedKey> keys;
    while (keys_read < SHARD_KEYS) {
        while (keys.size() < keys_read + SESSION_KEYS) add_random_key(rng, keys);
        const auto offered = std::span<const ScriptedKey>(keys).subspan(keys_read, SESSION_KEYS);
        const HarnessRun run = run_program_on_keys({}, offered);
        ++sessions;
        ASSERT_EQ(run.problem, "") << "session " << sessions << ", keys from " << keys_read;
        const std::size_t read = offered.size() - run.keys_left;
        const Input last = last_input(offered.first(read));
        EXPECT_EQ(ending_problem(run, last), "") << "session " << sessions << ", keys from " << keys_read;
        if (run.result == MAIN_MENU_QUIT) ++quits;
        if (run.result == MAIN_MENU_QUIT && last.mouse) ++quits_by_click;
        if (run.result == MENU_ESCAPED && !run.exited) ++escapes;
        keys_read += read;
        const std::uintmax_t written = reset_workspace(dir.path);
        output_bytes += written;
        largest_output = std::max(largest_output, written);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "key storm, seed " << GetParam() << ": " << keys_read << " keys read in " << sessions
              << " sessions (" << quits << " quit, " << quits_by_click << " of them by click, " << escapes
              << " left with Esc), " << output_bytes << " bytes saved (at most " << largest_output
              << " in one session), " << seconds << " s\n";
    RecordProperty("keys_read", static_cast<int>(keys_read));
    // The storm ends sessions both ways.
    EXPECT_GT(quits, 0u);
    EXPECT_GT(escapes, 0u);
    // The storm reaches the review window and saves lines there.
    EXPECT_GT(output_bytes, 0u);
    // Clicks on "Quit" end sessions too.
    EXPECT_GT(quits_by_click, 0u);
    // Every session leaves the directory as it found it.
    EXPECT_EQ(reset_workspace(dir.path), 0u);
}

static_assert(STORM_SHARDS * SHARD_KEYS >= STORM_KEYS);
INSTANTIATE_TEST_SUITE_P(FourShards, KeyStorm, testing::Values(0x5EED1u, 0x5EED2u, 0x5EED3u, 0x5EED4u));

}  // namespace
