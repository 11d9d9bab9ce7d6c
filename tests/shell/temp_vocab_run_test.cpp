// "Temporary vocabulary" in the main menu, driven through whole runs: what the
// editor stores, what it shows while it waits, and temporary words reaching
// the composed and saved lines.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "shell/menu_session.h"

namespace {

using namespace menu_session;

// Pair p's fields on 80 x 25 (1-based, absolute): the form window's interior
// starts at column 2, row 2; a WORD field 6 columns after its label, a CHANCE
// field 8.
struct PairPlace {
    int label_col;
    int word_row;
};
PairPlace pair_place(int pair) {
    const int columns[11] = {1, 1, 1, 1, 1, 40, 40, 40, 40, 40, 40};
    const int rows[11] = {4, 7, 10, 13, 16, 1, 4, 7, 10, 13, 16};
    return {columns[pair] + 1, rows[pair] + 1};
}

struct TempVocab : MenuSession {
    // Start-up with the defaults, then the category list of the main menu.
    void open_list() { type("UT"); }
    // general nouns, the fourth label of the list.
    void choose_nouns() { type("<down><down><down><enter>"); }

    void expect_words(CategoryId id, const std::vector<std::pair<std::string, int16_t>>& words) {
        const Category& c = cat(id);
        ASSERT_EQ(c.temp_count, static_cast<int16_t>(words.size()));
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(c.temp_words[i].view(), words[i].first) << i;
            EXPECT_EQ(c.chances[i], words[i].second) << i;
        }
    }
    // The WORD and CHANCE texts of a pair as one recorded screen shows them.
    std::string word_shown(std::size_t read, int pair, int width = 30) const {
        const PairPlace at = pair_place(pair);
        return shown(read, at.label_col + 6, at.word_row, width);
    }
    std::string chance_shown(std::size_t read, int pair) const {
        const PairPlace at = pair_place(pair);
        return shown(read, at.label_col + 8, at.word_row + 1, 3);
    }
};

TEST_F(TempVocab, WordsTypedIntoPairsZeroAndThreeAreStoredAsWordsZeroAndOne) {
    open_list();
    choose_nouns();
    // Pair 0, then Enter through pairs 1 and 2, then pair 3; PgDn stores.
    type("lark<enter>30<enter><enter><enter><enter><enter>wren<enter>40<pgdn>");
    type("<esc>Q");
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(p().keys.empty()) << "keys left over";
    expect_words(CategoryId::NOUNS, {{"lark", 30}, {"wren", 40}});
    for (const CategoryId other : {CategoryId::ADJECTIVES, CategoryId::GENERAL_ARTICLES}) {
        EXPECT_EQ(cat(other).temp_count, 0);
    }
}

TEST_F(TempVocab, ListAndFormAsShownWhileWaiting) {
    open_list();
    choose_nouns();
    type("lark<enter>30<enter><esc><esc>");
    EXPECT_EQ(run(), 0);

    // The category list: window (6, 6, 20 x 18), interior rows 6-23.
    const std::size_t list = first_screen_with("general articles");
    ASSERT_LT(list, screens());
    EXPECT_EQ(shown(list, 5, 5, 22), "┌────────────────────┐");
    EXPECT_EQ(shown(list, 5, 24, 22), "└────────────────────┘");
    for (int i = 0; i < PICK_LABEL_COUNT; ++i) {
        EXPECT_EQ(shown(list, 6, 6 + i, 19), category_pick_labels[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(shown_attrs(list, 6, 6, 1), "70");

    // The form waiting in pair 0's CHANCE field, after "lark" was typed.
    const std::size_t form = first_screen_with("lark");
    ASSERT_LT(form, screens());
    EXPECT_EQ(shown(form, 2, 2, 24), "Temporary vocabulary for");
    EXPECT_EQ(shown(form, 2, 3, 5), "nouns");
    EXPECT_EQ(shown_attrs(form, 2, 2, 24), attr_run(0x07, 24));
    // Labels light grey on black, fields black on light grey, for every pair.
    for (int pair = 0; pair < 11; ++pair) {
        const PairPlace at = pair_place(pair);
        EXPECT_EQ(shown(form, at.label_col, at.word_row, 5), "WORD:") << pair;
        EXPECT_EQ(shown(form, at.label_col, at.word_row + 1, 7), "CHANCE:") << pair;
        EXPECT_EQ(shown_attrs(form, at.label_col, at.word_row, 5), attr_run(0x07, 5)) << pair;
        EXPECT_EQ(shown_attrs(form, at.label_col, at.word_row + 1, 7), attr_run(0x07, 7)) << pair;
        EXPECT_EQ(shown_attrs(form, at.label_col + 6, at.word_row, 30), attr_run(0x70, 30)) << pair;
        EXPECT_EQ(shown_attrs(form, at.label_col + 8, at.word_row + 1, 3), attr_run(0x70, 3)) << pair;
        if (pair > 0) {
            EXPECT_EQ(word_shown(form, pair), std::string(30, ' ')) << pair;
            EXPECT_EQ(chance_shown(form, pair), "   ") << pair;
        }
    }
    EXPECT_EQ(word_shown(form, 0), "lark" + std::string(26, ' '));
    // One box divided by a line: the form's frame rows 1 and 19, the help
    // window's bottom row 25.
    EXPECT_EQ(shown(form, 1, 1, 1), "┌");
    EXPECT_EQ(shown(form, 80, 1, 1), "┐");
    EXPECT_EQ(shown(form, 1, 19, 1), "├");
    EXPECT_EQ(shown(form, 80, 19, 1), "┤");
    EXPECT_EQ(shown(form, 2, 19, 78), [] {
        std::string line;
        for (int i = 0; i < 78; ++i) line += "─";
        return line;
    }());
    EXPECT_EQ(shown(form, 1, 25, 1), "└");
    EXPECT_EQ(shown(form, 80, 25, 1), "┘");
    // The five help rows from column 2; the tab byte shows as its glyph.
    const std::vector<std::string> help = {
        "Edit, add, or remove words.       Chance % < 100     ",
        "<Enter> on the last field exits. ○     ",
        "<Home> = beginning of field       <End> =         End of field (text)",
        "<PgUp>or<PgDn> = Exit             <Backspace>=   Backspace(destructive)",
        "<Enter>       Next field          <Escape>      Exit (Abandon record)",
    };
    for (int row = 0; row < 5; ++row) {
        const std::string& text = help[static_cast<std::size_t>(row)];
        const int width = static_cast<int>(utf8_glyphs(text).size());
        EXPECT_EQ(shown(form, 2, 20 + row, width), text) << row;
        EXPECT_EQ(shown(form, 2 + width, 20 + row, 78 - width),
                  std::string(static_cast<std::size_t>(78 - width), ' '))
            << row;
        EXPECT_EQ(shown(form, 1, 20 + row, 1), "│") << row;
    }
    EXPECT_EQ(cat(CategoryId::NOUNS).temp_count, 0) << "Esc stored something";
}

TEST_F(TempVocab, ChanceOfOneHundredAndOneIsRefusedWithABeepUntilCorrected) {
    open_list();
    choose_nouns();
    // 101 is refused; typing over it from the first column gives 100.
    type("lark<enter>101<enter>100<pgdn><esc>Q");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(p().bell_count, 1);
    expect_words(CategoryId::NOUNS, {{"lark", 100}});
    // After the refusal the form waits in the same CHANCE field, at its start.
    const std::size_t refused = first_screen_with("101");
    ASSERT_LT(refused, screens());
    std::size_t at_field_start = 0;
    for (std::size_t i = refused; i < p().cursor_at_reads.size(); ++i) {
        const CursorState& c = p().cursor_at_reads[i];
        if (c.col == 9 && c.row == 5 && screen_holds(i, "101")) ++at_field_start;
    }
    EXPECT_EQ(at_field_start, 1u);
}

TEST_F(TempVocab, EscStoresNothingAndTheEditorShowsTheStoredWordsAgain) {
    open_list();
    choose_nouns();
    type("keep<enter>50<pgdn>");
    // Again: change both texts, add a pair, then Esc.
    choose_nouns();
    type("gone<enter>70<enter>more<esc>");
    // Once more, to see what is stored.
    choose_nouns();
    type("<esc><esc>Q");
    EXPECT_EQ(run(), 1);
    expect_words(CategoryId::NOUNS, {{"keep", 50}});
    const std::size_t last = screens() - 3;  // the third editor run's first read
    EXPECT_EQ(word_shown(last, 0), "keep" + std::string(26, ' '));
    EXPECT_EQ(chance_shown(last, 0), "50 ");
    EXPECT_EQ(word_shown(last, 1), std::string(30, ' '));
}

TEST_F(TempVocab, EditorShowsTheChancesAsAPoemRunRescaledThem) {
    open_list();
    choose_nouns();
    type("owl<enter>80<enter>lark<enter>40<enter>wren<enter>30<pgdn><esc>");
    // Twenty lines draw nouns; the review is left with Esc, nothing saved.
    type("P");
    line("20");
    type("<esc>T");
    choose_nouns();
    type("<esc><esc>Q");
    EXPECT_EQ(run(), 1);
    expect_words(CategoryId::NOUNS, {{"owl", 53}, {"lark", 26}, {"wren", 20}});
    const std::size_t reopened = screens() - 3;
    EXPECT_EQ(word_shown(reopened, 0, 3), "owl");
    EXPECT_EQ(chance_shown(reopened, 0), "53 ");
    EXPECT_EQ(word_shown(reopened, 1, 4), "lark");
    EXPECT_EQ(chance_shown(reopened, 1), "26 ");
    EXPECT_EQ(word_shown(reopened, 2, 4), "wren");
    EXPECT_EQ(chance_shown(reopened, 2), "20 ");
}

TEST_F(TempVocab, WordWithChanceOneHundredFillsTheNounsOfTheSavedLines) {
    open_list();
    choose_nouns();
    type("zebra<enter>100<pgdn><esc>P");
    line("20");
    type("AQ");
    EXPECT_EQ(run(), 1);
    expect_words(CategoryId::NOUNS, {{"zebra", 100}});
    const std::string saved = read_file_bytes(dir.path / "poem0.txt");
    ASSERT_FALSE(saved.empty());
    // Chance 100 leaves the loaded noun only the draw 0 of the 101 outcomes.
    const std::regex word("[A-Za-z_']+");
    int zebras = 0;
    int loaded = 0;
    for (auto it = std::sregex_iterator(saved.begin(), saved.end(), word); it != std::sregex_iterator();
         ++it) {
        const std::string w = it->str();
        if (w.rfind("noun", 0) == 0) ++loaded;
        if (w.rfind("zebra", 0) == 0) ++zebras;
    }
    EXPECT_GE(zebras, 10) << saved;
    EXPECT_LE(loaded * 5, zebras) << saved;
    // The composed lines of the run hold it too.
    bool in_lines = false;
    for (const auto& composed : session->poem.composition.poem_lines) {
        if (composed.view().find("zebra") != std::string_view::npos) in_lines = true;
    }
    EXPECT_TRUE(in_lines);
}

}  // namespace
