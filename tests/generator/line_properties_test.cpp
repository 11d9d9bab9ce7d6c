// Properties of many seeded lines over a vocabulary whose words name their
// category.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "generator/line_patterns.h"
#include "generator_fixtures.h"

namespace {

// The words of a line without the marks around them ("CONJ", "NOUNs", "who").
std::vector<std::string> words_of(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else if (c != '"' && c != ',' && c != '?' && c != '!') {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The category tag a word starts with: its leading capitals and digits.
std::string tag_of(std::string_view word) {
    std::string tag;
    for (char c : word) {
        if (c < 'A' || c > 'Z') break;
        tag.push_back(c);
    }
    return tag;
}

bool has_tag(const std::vector<std::string>& words, std::string_view tag) {
    for (const auto& w : words) {
        if (tag_of(w) == tag) return true;
    }
    return false;
}

TEST(LineProperties, SeededRuns) {
    Vocabulary vocab = tag_vocabulary();
    CompositionState state;
    int questions = 0, exclamations = 0, cut_short = 0, carry1 = 0, carry2 = 0, quoted_runs = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        random_seed(state.rng, seed);
        composition_start_run(state, MAX_POEM_LINES);
        bool in_quote = false;
        for (int i = 0; i < MAX_POEM_LINES; ++i) {
            const int carry_before = state.carried.carry;
            const bool quoted_before = state.carried.quoted;
            compose_line(state, vocab, i);
            const std::string line(state.poem_lines[static_cast<std::size_t>(i)].view());
            const auto words = words_of(line);
            const std::string first = words.empty() ? "" : tag_of(words.front());
            SCOPED_TRACE("seed " + std::to_string(seed) + " line " + std::to_string(i) + ": [" + line + "]");
            ASSERT_FALSE(line.empty());
            const char last = line.back();
            ASSERT_NE(std::string_view(" ,?!\"").find(last), std::string_view::npos);

            // A comma and only a comma passes the sentence on.
            EXPECT_EQ(last == ',', state.carried.carry != 0);
            if (state.carried.carry == 1) ++carry1;
            if (state.carried.carry == 2) ++carry2;

            // The first line never opens with a conjunction of its own; one in
            // front comes from a comma with carry 2.
            if (i == 0 && first == "CONJ") {
                EXPECT_EQ(state.carried.carry, 2);
            }
            if (carry_before == 1) {
                EXPECT_EQ(line.rfind("CONJ", 0), 0u);
                EXPECT_EQ(line.find_first_of("?!"), std::string::npos);
            }
            if (carry_before == 2 && state.carried.carry != 2) {
                EXPECT_NE(first, "CONJ");
            }

            const bool exclamation = line.find('!') != std::string::npos;
            const bool question = line.find('?') != std::string::npos;
            if (exclamation) {
                ++exclamations;
                EXPECT_FALSE(has_tag(words, "SPRON") || has_tag(words, "TPRON") || has_tag(words, "PASS"));
                EXPECT_TRUE(first == "ADV" || first == "ACT" || first == "PREPV" || first == "OBJV" ||
                            (question && (words.front() == "what" || words.front() == "who")));
                EXPECT_NE(last, ',');
            }
            if (question) {
                ++questions;
                EXPECT_FALSE(quoted_before);
                EXPECT_NE(line.find(" ?"), std::string::npos);
                EXPECT_EQ(state.carried.carry, 0);
                if (carry_before == 0) {
                    const std::string_view rest = std::string_view(line).substr(line[0] == '"' ? 1 : 0);
                    EXPECT_TRUE(rest.starts_with("what ") || rest.starts_with("who "));
                }
            }
            if (state.carried.line.cut_short) {
                ++cut_short;
                // Auxiliary, then at most an article and a modifier, or the pronoun.
                EXPECT_FALSE(has_tag(words, "PREPV") || has_tag(words, "OBJV"));
                std::size_t aux = words.size();
                for (std::size_t k = 0; k < words.size(); ++k) {
                    if (tag_of(words[k]) == "PASS") aux = k;
                }
                ASSERT_LT(aux, words.size());
                EXPECT_LE(words.size() - aux - 1, 2u);
                for (std::size_t k = aux + 1; k < words.size(); ++k) EXPECT_NE(tag_of(words[k]), "ADV");
            }
            if (has_tag(words, "OBJV")) {
                bool noun_after = false, seen = false;
                for (const auto& w : words) {
                    if (tag_of(w) == "OBJV")
                        seen = true;
                    else if (seen && tag_of(w) == "NOUN")
                        noun_after = true;
                }
                EXPECT_TRUE(noun_after);
            }

            // Quotes open a sentence at the start of a line and close it at the
            // end of the line where it ends; the lines between have none.
            for (std::size_t k = 1; k + 1 < line.size(); ++k) EXPECT_NE(line[k], '"');
            if (line[0] == '"') {
                EXPECT_FALSE(in_quote);
                EXPECT_EQ(carry_before, 0);
                in_quote = true;
                ++quoted_runs;
            }
            if (in_quote && last != ',') {
                EXPECT_EQ(last, '"');
                in_quote = false;
            } else if (!in_quote && line.size() > 1) {
                EXPECT_NE(last, '"');
            }
        }
    }
    // The run covered every kind of line.
    EXPECT_GT(questions, 0);
    EXPECT_GT(exclamations, 0);
    EXPECT_GT(cut_short, 0);
    EXPECT_GT(carry1, 0);
    EXPECT_GT(carry2, 0);
    EXPECT_GT(quoted_runs, 0);
}

TEST(LineProperties, SameSeedSameLines) {
    Vocabulary vocab = tag_vocabulary();
    auto run = [&vocab](unsigned seed) {
        CompositionState state;
        random_seed(state.rng, seed);
        composition_start_run(state, MAX_POEM_LINES);
        std::string all;
        for (int i = 0; i < MAX_POEM_LINES; ++i) {
            compose_line(state, vocab, i);
            all += state.poem_lines[static_cast<std::size_t>(i)].view();
            all += '\n';
        }
        return all;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));

    // A run into one reused buffer gives the same lines as the poem lines.
    CompositionState state;
    random_seed(state.rng, 7);
    composition_start_run(state, 0);
    PoemLine line;
    std::string all;
    for (int i = 0; i < MAX_POEM_LINES; ++i) {
        compose_line_into(state, vocab, line, i);
        all += line.view();
        all += '\n';
    }
    EXPECT_EQ(all, run(7));
}

// Each composition draws from its own generator: composing two runs line by
// line in turn gives each the lines it has alone.
TEST(LineProperties, TwoCompositionsDoNotDisturbEachOther) {
    Vocabulary vocab = tag_vocabulary();
    auto alone = [&vocab](uint32_t seed) {
        CompositionState state;
        random_seed(state.rng, seed);
        composition_start_run(state, 0);
        PoemLine line;
        std::vector<std::string> lines;
        for (int i = 0; i < 200; ++i) {
            compose_line_into(state, vocab, line, i);
            lines.emplace_back(line.view());
        }
        return lines;
    };
    CompositionState a, b;
    random_seed(a.rng, 11);
    random_seed(b.rng, 12);
    composition_start_run(a, 0);
    composition_start_run(b, 0);
    PoemLine line;
    std::vector<std::string> lines_a, lines_b;
    for (int i = 0; i < 200; ++i) {
        compose_line_into(a, vocab, line, i);
        lines_a.emplace_back(line.view());
        compose_line_into(b, vocab, line, i);
        lines_b.emplace_back(line.view());
    }
    EXPECT_EQ(lines_a, alone(11));
    EXPECT_EQ(lines_b, alone(12));
    EXPECT_NE(lines_a, lines_b);
}

// Words of the longest length with their endings: nothing is ever cut.
TEST(LineProperties, LongestWordsAreNeverCut) {
    std::array<std::vector<std::string>, CATEGORY_COUNT> words;
    for (std::size_t c = 0; c < words.size(); ++c) {
        words[c] = {std::string(WORD_SIZE - 1, static_cast<char>('a' + c))};
    }
    Vocabulary vocab = make_vocabulary(words);
    CompositionState state;
    random_seed(state.rng, 3);
    composition_start_run(state, 0);
    PoemLine line;
    std::size_t longest = 0;
    for (int i = 0; i < 20000; ++i) {
        compose_line_into(state, vocab, line, i);
        ASSERT_LT(line.length, LINE_SIZE - 1);
        longest = std::max(longest, line.view().size());
        for (const auto& w : words_of(line.view())) {
            if (w == "what" || w == "who") continue;
            const std::string stem(WORD_SIZE - 1, w[0]);
            ASSERT_TRUE(w.starts_with(stem)) << w;
            const std::string ending = w.substr(stem.size());
            ASSERT_TRUE(ending.empty() || ending == "s" || ending == "es" || ending == "ed" ||
                        ending == "d" || ending == "ing" || ending == "'s")
                << w;
        }
    }
    EXPECT_GT(longest, 199u);  // past the nominal 199 characters, kept whole
}

// append_word writes words of every length, with and without an ending,
// after text of any length: exactly the text and one blank, nothing of the
// text before it touched.
TEST(LineProperties, AppendWordWritesEveryLengthExactly) {
    std::string word;
    for (std::size_t n = 0; n <= WORD_SIZE - 1; ++n) {
        word.clear();
        for (std::size_t k = 0; k < n; ++k) word.push_back(static_cast<char>('A' + k % 26));
        for (const char* ending : {"", "s", "ed", "ing"}) {
            for (std::size_t before : {0u, 1u, 7u, 100u}) {
                PhraseSlot slot;
                slot.assign(word);
                slot.append(ending);
                PoemLine buffer;
                LineText line{buffer.text, 0};
                const std::string prefix(before, '-');
                line.append(prefix);
                append_word(slot, line);
                line.push_back('|');
                const std::string expected =
                    prefix + (word.empty() && ending[0] == '\0' ? "" : word + ending + " ") + "|";
                ASSERT_EQ(std::string(line.view()), expected) << n << " " << ending << " " << before;
            }
        }
    }
}

}  // namespace
