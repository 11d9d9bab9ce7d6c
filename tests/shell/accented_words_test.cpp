// Accented words through whole runs on the in-memory back end: word files in
// UTF-8 shown as their code page 437 glyphs in the cells, and accented words
// typed into the temporary-vocabulary editor (as the terminal gives them:
// one byte for each character of the code page) reaching the composed lines.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "shell/menu_session.h"

namespace {

using namespace menu_session;

struct AccentedWords : MenuSession {
    // Whether any composed line of the last Poem run holds `bytes`.
    bool composed_holds(std::string_view bytes) const {
        for (const auto& composed : session->poem.composition.poem_lines) {
            if (composed.view().find(bytes) != std::string_view::npos) return true;
        }
        return false;
    }
    // The first recorded screen of the review that shows `text` (UTF-8).
    std::size_t review_with(std::string_view text) const { return first_screen_with(text); }
};

TEST_F(AccentedWords, Utf8WordFilesShowTheirAccentedGlyphsInTheCells) {
    // Every noun "café", every adjective "naïve", every active verb "été".
    dir.write("nouns.dat", "caf\xC3\xA9\n");
    dir.write("adj.dat", "na\xC3\xAFve\n");
    dir.write("verbs.dat", "\xC3\xA9t\xC3\xA9\n");
    type("U");
    type("P");
    line("20");
    type("<esc>Q");
    EXPECT_EQ(run(), 1);

    EXPECT_EQ(cat(CategoryId::NOUNS).words[0], "caf\x82");
    EXPECT_EQ(cat(CategoryId::ADJECTIVES).words[0], "na\x8Bve");
    ASSERT_TRUE(composed_holds("caf\x82"));

    // The review shows the words as they were written: each accented letter
    // one cell holding its code page 437 byte (cells are character and
    // attribute).
    const std::size_t review = review_with("caf\xC3\xA9");
    ASSERT_LT(review, screens()) << "no screen shows the accented noun";
    EXPECT_LT(review_with("na\xC3\xAFve"), screens());
    const std::vector<uint8_t>& cells = p_const().screens_at_reads[review];
    bool cell_found = false;
    for (std::size_t at = 0; at + 7 < cells.size(); at += 2) {
        if (cells[at] == 'c' && cells[at + 2] == 'a' && cells[at + 4] == 'f' && cells[at + 6] == 0x82) {
            cell_found = true;
        }
    }
    EXPECT_TRUE(cell_found);
    EXPECT_EQ(first_screen_with("caf\xC3\x83"), screens()) << "a UTF-8 byte shown as a glyph of its own";
}

TEST_F(AccentedWords, CremeTypedIntoTheEditorIsStoredAndTheLinesUseIt) {
    // Temporary vocabulary, general nouns: "crème" with chance 100, a character
    // the code page lacks typed after it (refused with the bell), PgDn stores.
    type("UT<down><down><down><enter>");
    type("cr\x8Ame<unshowable><enter>100<pgdn><esc>P");
    line("20");
    type("<esc>Q");
    EXPECT_EQ(run(), 1);

    const Category& nouns = cat(CategoryId::NOUNS);
    ASSERT_EQ(nouns.temp_count, 1);
    EXPECT_EQ(nouns.temp_words[0].view(), "cr\x8Ame");
    EXPECT_EQ(nouns.chances[0], 100);
    EXPECT_GE(p().bell_count, 1);
    EXPECT_TRUE(composed_holds("cr\x8Ame"));
    EXPECT_LT(review_with("crème"), screens());
}

}  // namespace
