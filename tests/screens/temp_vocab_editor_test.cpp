/*
 * Feeds scripted keystrokes to the form that edits a category's temporary words and their chances,
 * then compares the stored result, the cursor track, the beeps and the drawn screen with what is
 * expected. A test may preload the category, must queue its keys before the form runs, and reads
 * the category and the simulated screen afterwards. The form shows 11 pairs, each a word field
 * followed by a chance field, so the key scripts count two Enters for each pair they skip. The
 * last test calls the field check directly, without a screen.
 */
#include "screens/temp_vocab_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_exit.h"
#include "toolkit/screen_output.h"
#include "toolkit/widget_screen.h"
#include "toolkit/window_stack.h"

namespace {

constexpr uint8_t NORMAL = 0x07;

// Where each of the 22 fields starts on 80 x 25, 0-based as the hardware
// cursor reports it: the form window's interior starts at screen column 2,
// row 2; a WORD field 6 columns after its label, a CHANCE field 8.
struct FieldPlace {
    int col;
    int row;
};
// Fields come in the order Enter visits them: index 2 * pair is the word and 2 * pair + 1 its
// chance. Pairs 0-4 form the left column, 5-10 the right. Pair 0 gives (7, 4) and (9, 5); pair 5
// gives (46, 1) and (48, 2).
std::vector<FieldPlace> field_places() {
    const int columns[11] = {1, 1, 1, 1, 1, 40, 40, 40, 40, 40, 40};
    const int rows[11] = {4, 7, 10, 13, 16, 1, 4, 7, 10, 13, 16};
    std::vector<FieldPlace> places;
    for (int pair = 0; pair < 11; ++pair) {
        places.push_back({columns[pair] + 6, rows[pair]});
        places.push_back({columns[pair] + 8, rows[pair] + 1});
    }
    return places;
}

std::string enters(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += "<enter>";
    return keys;
}

// GoogleTest builds a new fixture for each test, so the category and screen start afresh; a test
// that runs the editor several times must reset what it relies on itself.
struct Editor : ::testing::Test, WidgetScreen {
    Category cat;

    void SetUp() override { cat.name.assign("nouns"); }

    // Overwrites only the entries it is given; older words past the new count stay in the arrays
    // and are hidden by temp_count alone.
    void give(std::vector<std::pair<std::string, int16_t>> words) {
        cat.temp_count = static_cast<int16_t>(words.size());
        for (std::size_t i = 0; i < words.size(); ++i) {
            cat.temp_words[i].assign(words[i].first);
            cat.chances[i] = words[i].second;
        }
    }
    // The keys must end with one that closes the form, exactly at the end of the script: a key
    // left over means the form closed earlier than the test assumed.
    void edit(std::string_view keys) {
        type(keys);
        EXPECT_EQ(temp_vocab_edit(tk, cat), 0);
        EXPECT_TRUE(p().keys.empty()) << "keys left over";
    }
    void expect_words(const std::vector<std::pair<std::string, int16_t>>& words) {
        // A wrong count ends this helper before the entries are compared, but the calling test
        // carries on.
        ASSERT_EQ(cat.temp_count, static_cast<int16_t>(words.size()));
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(cat.temp_words[i].view(), words[i].first) << i;
            EXPECT_EQ(cat.chances[i], words[i].second) << i;
        }
    }
};

TEST_F(Editor, EnterWalksTheLeftColumnThenTheRightOneAndEndsOnTheLast) {
    const std::string before = text(1, 1, 80);
    edit(enters(22));
    const std::vector<FieldPlace> places = field_places();
    ASSERT_EQ(p().cursor_at_reads.size(), 22u);
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(p().cursor_at_reads[i].col, places[i].col) << "field " << i;
        EXPECT_EQ(p().cursor_at_reads[i].row, places[i].row) << "field " << i;
    }
    EXPECT_EQ(cat.temp_count, 0);
    // The transcript has no blank between heading and name because it records only the characters
    // written; on screen the name stands on the next row.
    EXPECT_EQ(p().console_transcript, "Temporary vocabulary fornouns");
    // Both windows are gone again and nothing waited for a key.
    EXPECT_EQ(text(1, 1, 80), before);
    EXPECT_EQ(tk.cfg.top_index, 0);
}

TEST_F(Editor, WordsInPairsZeroAndThreeCloseUp) {
    // Four Enters pass both fields of pairs 1 and 2, so "dog" goes into pair 3 and must still be
    // stored as entry 1.
    edit("cat<enter>50<enter>" + enters(4) + "dog<enter>25<pgdn>");
    expect_words({{"cat", 50}, {"dog", 25}});
}

TEST_F(Editor, PairsWithOneTextEmptyAreKept) {
    // An empty chance is stored as 0, and "5x" as 5, the number before the first other character.
    edit("sun<enter><enter><enter>7<enter>x<enter>5x<pgup>");
    expect_words({{"sun", 0}, {"", 7}, {"x", 5}});
}

TEST_F(Editor, EveryStoringEndStoresAndEscNever) {
    struct Case {
        std::string ending;
        bool stores;
    };
    // The script has already pressed Enter once, on the word field, so 21 more make the 22 that
    // leave the form.
    const std::vector<Case> cases = {
        {"<pgdn>", true},
        {"<pgup>", true},
        {enters(21), true},  // Enter on the last field
        {"<esc>", false},
    };
    for (const Case& c : cases) {
        give({{"old", 10}});
        p().keys.clear();
        // Typing overwrites, so "new" and "60" are as long as the "old" and "10" they replace and
        // leave no old characters behind.
        edit("new<enter>60" + c.ending);
        if (c.stores) {
            expect_words({{"new", 60}});
        } else {
            expect_words({{"old", 10}});
        }
    }
}

TEST_F(Editor, ChanceOutsideTheRangeIsRefusedWithABeepUntilCorrected) {
    // 101 and then 421 (overwriting "101" with "42") are refused; 100 passes.
    edit("w<enter>101<enter>42<enter>100<pgdn>");
    EXPECT_EQ(p().bell_count, 2);
    expect_words({{"w", 100}});
    // Every refusal edits the CHANCE field again from its first column.
    const FieldPlace chance0 = field_places()[1];
    int at_start = 0;
    for (const CursorState& c : p().cursor_at_reads) {
        if (c.row == chance0.row && c.col == chance0.col) ++at_start;
    }
    // One start on first entering the field, plus one after each of the two refusals.
    EXPECT_EQ(at_start, 3);
}

TEST_F(Editor, RefusedChanceLeavesOnlyByEsc) {
    give({{"keep", 30}});
    edit("<enter>999<down><up><pgdn><pgup><esc>");
    EXPECT_EQ(p().bell_count, 4);
    expect_words({{"keep", 30}});
}

TEST_F(Editor, LeadingBlanksOfAWordAreRemoved) {
    edit("   cat<enter><pgdn>");
    expect_words({{"cat", 0}});
}

TEST_F(Editor, ThirtyCharacterWordKeepsItsFirstTwentyNine) {
    const std::string word = "abcdefghijklmnopqrstuvwxyz0123";
    ASSERT_EQ(word.size(), 30u);
    edit(word + "<pgdn>");
    expect_words({{word.substr(0, 29), 0}});
}

TEST_F(Editor, ClearingEveryPairStoresNothing) {
    give({{"sun", 20}, {"moon", 30}});
    // One <del> per stored character: 3 for "sun", 2 for "20", 4 for "moon", 2 for "30". The 4
    // Enters between them and the 18 that follow add up to the 22 fields.
    edit("<del><del><del><enter><del><del><enter><del><del><del><del><enter><del><del><enter>" + enters(18));
    EXPECT_EQ(cat.temp_count, 0);
}

TEST_F(Editor, OpensWithTheStoredWordsAndTheirChancesAsTheyAreNow) {
    edit("sun<enter>80<enter>" + enters(4) + "moon<enter>70<pgdn>");
    expect_words({{"sun", 80}, {"moon", 70}});
    // Drawing words rescales the chances in place; the editor shows those.
    cat.chances[0] = 53;
    cat.chances[1] = 7;
    // Cursor records pile up over successive runs; without this the indices below would point into
    // the first run.
    p().cursor_at_reads.clear();
    // <end> puts the cursor after each field's text: 3, 2, 4 and 1 characters.
    edit("<end><enter><end><enter><end><enter><end><pgdn>");
    const std::vector<FieldPlace> places = field_places();
    // An extended key is read as two bytes; the cursor after <end> is the one
    // at the read of the next key.
    const std::vector<std::size_t> after_end = {2, 5, 8, 11};
    const std::vector<int> lengths = {3, 2, 4, 1};
    ASSERT_EQ(p().cursor_at_reads.size(), 13u);
    for (std::size_t i = 0; i < after_end.size(); ++i) {
        EXPECT_EQ(p().cursor_at_reads[after_end[i]].col, places[i].col + lengths[i]) << i;
        EXPECT_EQ(p().cursor_at_reads[after_end[i]].row, places[i].row) << i;
    }
    expect_words({{"sun", 53}, {"moon", 7}});
}

TEST_F(Editor, ShowsAtMostElevenWords) {
    std::vector<std::pair<std::string, int16_t>> many;
    for (int i = 0; i < 20; ++i) {
        many.emplace_back(std::string("w").append(std::to_string(i)), static_cast<int16_t>(i));
    }
    give(many);
    edit("<pgdn>");
    // Saving writes back only the 11 pairs the form holds, so words 11 to 19 are gone from the
    // category.
    many.resize(11);
    expect_words(many);
}

TEST_F(Editor, EscWritesItsMessageInTheClearedFormWindow) {
    ASSERT_GT(win_open(tk, 1, 1, 78, 17, BORDER_JOINED, "", NORMAL, NORMAL), 0);
    give({{"sun", 20}});
    type("zzz<enter>9<esc>");
    // Runs the form alone in a window the test opened, which stays open afterwards so that the
    // message can be read.
    EXPECT_EQ(temp_vocab_form(tk, cat), 0);
    expect_words({{"sun", 20}});
    EXPECT_EQ(text(2, 2, 78), "Escape pressed, no data entered" + std::string(47, ' '));
    for (int row = 3; row <= 18; ++row) EXPECT_EQ(text(2, row, 78), std::string(78, ' ')) << row;
}

TEST_F(Editor, NoMemoryForTheFormEndsTheProgramWithStatusOne) {
    give({{"sun", 20}});
    // Queued directly because edit() expects a normal return and an empty key queue, and here
    // neither happens.
    type("x<pgdn>");
    tk.simulate_out_of_memory = true;
    try {
        temp_vocab_edit(tk, cat);
        ADD_FAILURE() << "the editor returned";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.message, "");
    }
    EXPECT_EQ(p().keys.size(), 3u);  // x, then 0 and the scan code of PgDn
    expect_words({{"sun", 20}});

    // What was drawn before the end: one box of two windows joined on row 19,
    // the help rows, and the heading through the console.
    EXPECT_EQ(
        text(1, 1, 80), "┌" + [] {
            std::string s;
            for (int i = 0; i < 78; ++i) s += "─";
            return s;
        }() + "┐");
    std::string line;
    for (int i = 0; i < 78; ++i) line += "─";
    EXPECT_EQ(text(1, 19, 80), "├" + line + "┤");
    EXPECT_EQ(text(1, 25, 80), "└" + line + "┘");
    EXPECT_EQ(memory_char_at(p(), 1, 19), 0xC3);
    EXPECT_EQ(memory_char_at(p(), 80, 19), 0xB4);
    EXPECT_EQ(attrs(1, 19, 80), attr_run(NORMAL, 80));
    for (int row = 2; row <= 24; ++row) {
        if (row == 19) continue;
        EXPECT_EQ(text(1, row, 1), "│") << row;
        EXPECT_EQ(text(80, row, 1), "│") << row;
    }

    const std::vector<std::string> help = {
        "Edit, add, or remove words.       Chance % < 100     ",
        std::string("<Enter> on the last field exits. ") + "○" + "     ",
        "<Home> = beginning of field       <End> =         End of field (text)",
        "<PgUp>or<PgDn> = Exit             <Backspace>=   Backspace(destructive)",
        "<Enter>       Next field          <Escape>      Exit (Abandon record)",
    };
    for (std::size_t i = 0; i < help.size(); ++i) {
        const int row = 20 + static_cast<int>(i);
        std::string expected = help[i];
        // Counts screen cells, not bytes: "○" takes three bytes in UTF-8 but one cell, so size()
        // would give 41 for this row and the padding would fall two short.
        const std::size_t glyphs = i == 1 ? 39 : help[i].size();
        expected += std::string(78 - glyphs, ' ');
        EXPECT_EQ(text(2, row, 78), expected) << row;
        EXPECT_EQ(attrs(2, row, 78), attr_run(NORMAL, 78)) << row;
    }
    EXPECT_EQ(memory_char_at(p(), 35, 21), 0x09);  // the tab byte itself, one cell
    EXPECT_EQ(memory_char_at(p(), 36, 21), ' ');

    EXPECT_EQ(text(2, 2, 25), "Temporary vocabulary for ");
    EXPECT_EQ(text(2, 3, 6), "nouns ");
    EXPECT_EQ(attrs(2, 2, 24), attr_run(NORMAL, 24));
}

TEST(FormCheckField, WordsAreTrimmedAndChancesKeptWithinZeroToHundred) {
    std::string word = "   two words ";
    // A last argument of 4 selects the word check, 1 the chance check. The word is changed in
    // place: its leading blanks go, the trailing one stays.
    EXPECT_EQ(form_check_field(word, 30, 4), 2);
    EXPECT_EQ(word, "two words ");

    struct Case {
        std::string text;
        int16_t answer;
    };
    // Answer 0 accepts and 1 refuses. Text without a leading number counts as 0 and passes; 65636
    // wraps to 65636 - 65536 = 100 and passes too.
    const std::vector<Case> chances = {
        {"0", 0},     {"100", 0}, {"-1", 1},  {"101", 1}, {"999", 1}, {"", 0},      {"abc", 0},
        {"5x", 0},    {"+7", 0},  {" 42", 0}, {"-0", 0},  {"--5", 0}, {"65636", 0},  // taken as a signed
                                                                                     // 16-bit value: 100
        {"32768", 1},                                                                // -32768
        {"65535", 1},                                                                // -1
    };
    for (const Case& c : chances) {
        std::string text = c.text;
        EXPECT_EQ(form_check_field(text, 3, 1), c.answer) << '"' << c.text << '"';
        EXPECT_EQ(text, c.text) << "a chance is never changed";
    }
}

}  // namespace
