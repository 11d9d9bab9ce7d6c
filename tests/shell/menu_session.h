// A whole program session over the in-memory back end, in a fixture word-file
// directory of its own, with every screen a key read waited on recorded: the
// scaffolding of the tests that drive the shell's menus and commands.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screens/main_menu.h"
#include "shell/program_entry.h"
#include "support/command_line_run.h"
#include "support/test_support.h"
#include "platform/memory_platform.h"
#include "base/program_exit.h"
#include "toolkit/widget_screen.h"
#include "vocab/vocabulary.h"

namespace menu_session {

// One word per category file, each naming its category, so that a word in a
// composed line tells where it came from.
inline void write_fixture_vocabulary(const TempDir& dir) {
    write_fixture_words(dir.path, "tagged");
}

// The word each fixture file holds, by the file's name.
inline std::string fixture_word(std::string_view file) {
    for (const auto& [name, bytes] : fixture_word_files("tagged")) {
        if (name == file) return bytes.substr(0, bytes.find('\n'));
    }
    return {};
}

struct MenuSession : ::testing::Test {
    // Owns the platform; its type() scripts keys by name.
    WidgetScreen keyboard;
    std::unique_ptr<Session> session = std::make_unique<Session>();
    TempDir dir;
    std::optional<ScopedCurrentDir> here;

    MenuSession() {
        write_fixture_vocabulary(dir);
        here.emplace(dir.path);
        p().record_screens = true;
        session_init(*session, p());
        session->poem.clock = [] { return std::time_t{424242}; };
    }

    Platform& p() { return *keyboard.platform; }
    Vocabulary& vocab() { return session->vocab; }
    Category& cat(CategoryId id) { return category(vocab(), id); }

    void type(std::string_view keys) { keyboard.type(keys); }
    void line(std::string_view text) { memory_script_line(p(), text); }

    // The whole program with no options; its exit status.
    int run() {
        const std::vector<std::string_view> args;
        try {
            return run_versifier_with(*session, args);
        } catch (const ProgramExit& exit) {
            ADD_FAILURE() << "program ended with status " << exit.status << ": " << exit.message;
            return -1;
        }
    }

    // Only the start-up menu, over a started screen and a fresh vocabulary.
    void run_startup_only() {
        const std::vector<std::string_view> args;
        program_start(*session, args);
        vocabulary_init(vocab());
        run_startup_menu(session->tk, session->vocab);
    }

    std::size_t screens() const { return p_const().screens_at_reads.size(); }
    const Platform& p_const() const { return *keyboard.platform; }

    // A piece of a row (1-based, absolute) of the screen recorded at a read.
    std::string shown(std::size_t read, int col, int row, int width) const {
        const std::vector<std::string> rows = memory_recorded_text(p_const(), read);
        if (row < 1 || static_cast<std::size_t>(row) > rows.size()) return {};
        const std::vector<std::string> glyphs = utf8_glyphs(rows[static_cast<std::size_t>(row - 1)]);
        std::string out;
        for (int c = col; c < col + width && c >= 1 && static_cast<std::size_t>(c) <= glyphs.size(); ++c) {
            out += glyphs[static_cast<std::size_t>(c - 1)];
        }
        return out;
    }
    // Attributes of the same piece as hex pairs.
    std::string shown_attrs(std::size_t read, int col, int row, int width) const {
        const std::vector<std::string> rows = memory_recorded_attr_hex(p_const(), read);
        if (row < 1 || static_cast<std::size_t>(row) > rows.size()) return {};
        return rows[static_cast<std::size_t>(row - 1)].substr(static_cast<std::size_t>(col - 1) * 2,
                                                              static_cast<std::size_t>(width) * 2);
    }
    bool screen_holds(std::size_t read, std::string_view text) const {
        for (const std::string& row : memory_recorded_text(p_const(), read)) {
            if (row.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // The first read from `from` on whose screen shows text; screens() if none.
    std::size_t first_screen_with(std::string_view text, std::size_t from = 0) const {
        for (std::size_t i = from; i < p_const().screens_at_reads.size(); ++i) {
            if (screen_holds(i, text)) return i;
        }
        return p_const().screens_at_reads.size();
    }
};

}  // namespace menu_session
