// Whole runs of the interactive program over the in-memory back end: a fixture
// vocabulary in a temporary directory, keys scripted by name, and the screens
// recorded while the program waited for each key.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/line_layout.h"
#include "generator/line_patterns.h"
#include "shell/program_entry.h"
#include "support/command_line_run.h"
#include "shell/session.h"
#include "support/key_script.h"
#include "support/saved_lines.h"
#include "support/test_support.h"
#include "toolkit/keyboard.h"
#include "platform/memory_platform.h"
#include "base/program_exit.h"
#include "vocab/vocabulary.h"
#include "vocab/word_file_reader.h"

// The fourteen default word files. Long words, so that many lines are cut
// into two or three pieces.
inline void write_fixture_vocabulary(const TempDir& dir) {
    write_fixture_words(dir.path, "long_words");
}

// One run of the program in a directory of its own holding the fixture
// vocabulary (the test may change it before run()).
struct ShellRun {
    TempDir dir;
    std::unique_ptr<Platform> platform = std::make_unique<Platform>();
    std::unique_ptr<Session> session = std::make_unique<Session>();
    std::optional<int> status;         // the entry's result
    std::optional<ProgramExit> ended;  // or the program's ending

    explicit ShellRun(bool with_vocabulary = true, std::time_t seed = 1234) {
        if (with_vocabulary) write_fixture_vocabulary(dir);
        platform->record_screens = true;
        session_init(*session, *platform);
        session->poem.clock = [seed] { return seed; };
    }
    Platform& p() { return *platform; }

    // Queues keys; returns the index of the recorded screen at which the
    // program reads the first of them (every queued byte is read in turn).
    std::size_t type(std::string_view script) { return keys.type(*platform, script); }
    // The index of the screen recorded when the program reads the next key
    // that would be queued: the last picture before the script ran out.
    std::size_t end_of_script() const { return keys.queued; }

    void run(std::vector<std::string_view> args = {}) {
        ScopedCurrentDir here(dir.path);
        try {
            status = run_versifier_with(*session, args);
        } catch (const ProgramExit& exit) {
            ended = exit;
        }
    }

    std::vector<std::string> screen_at(std::size_t read) const {
        return memory_recorded_text(*platform, read);
    }
    std::vector<std::string> attrs_at(std::size_t read) const {
        return memory_recorded_attr_hex(*platform, read);
    }
    // Row r (1-based) of a recorded screen, columns left..left+width-1.
    std::string text_at(std::size_t read, int left, int r, int width) const {
        const auto rows = screen_at(read);
        if (r < 1 || static_cast<std::size_t>(r) > rows.size()) return {};
        return utf8_columns(rows[static_cast<std::size_t>(r - 1)], left, width);
    }
    std::string attr_at(std::size_t read, int left, int r, int width) const {
        const auto rows = attrs_at(read);
        if (r < 1 || static_cast<std::size_t>(r) > rows.size()) return {};
        return rows[static_cast<std::size_t>(r - 1)].substr(static_cast<std::size_t>(left - 1) * 2,
                                                            static_cast<std::size_t>(width) * 2);
    }
    std::string output_file(std::string_view name = "poem0.txt") const {
        return read_file_bytes(dir.path / name);
    }

  private:
    CountedKeys keys;
};

// The lines a Poem run of n lines composes from this vocabulary with this seed:
// the same composition the program makes, computed apart from the program.
struct ExpectedPoem {
    std::unique_ptr<CompositionState> state = std::make_unique<CompositionState>();
    PoemLayout layout;
    int n = 0;
};

// Poem runs of these sizes started one after another within one second: the
// first seeded with `seed`, each later one going on with the generator's
// sequence from a fresh run state.
inline std::vector<std::unique_ptr<ExpectedPoem>> expected_poems_in_one_second(
    const TempDir& dir, std::time_t seed, std::initializer_list<int> sizes) {
    Vocabulary vocab;
    vocabulary_init(vocab);
    {
        ScopedCurrentDir here(dir.path);
        EXPECT_FALSE(try_load_vocabulary(vocab).has_value());
    }
    RandomSource rng;
    random_seed(rng, static_cast<uint32_t>(seed));
    std::vector<std::unique_ptr<ExpectedPoem>> runs;
    for (int n : sizes) {
        auto out = std::make_unique<ExpectedPoem>();
        composition_start_run(*out->state, n);
        out->state->rng = rng;
        for (int i = 0; i < n; ++i) compose_line(*out->state, vocab, i);
        layout_lines(out->layout, out->state->poem_lines, n);
        out->n = n;
        rng = out->state->rng;
        runs.push_back(std::move(out));
    }
    return runs;
}

inline std::unique_ptr<ExpectedPoem> expected_poem(const TempDir& dir, std::time_t seed, int n) {
    return std::move(expected_poems_in_one_second(dir, seed, {n}).front());
}

