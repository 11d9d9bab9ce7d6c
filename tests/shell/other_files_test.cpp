// "Other Files" in the start-up menu, driven through the menus and whole runs:
// which word files get loaded, and what the user sees while the category list
// and the file list wait for a key.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "shell/menu_session.h"
#include "support/category_names.h"

namespace fs = std::filesystem;

namespace {

using namespace menu_session;

constexpr CategoryId ALL_CATEGORIES[] = {
    CategoryId::ACTIVE_VERBS,
    CategoryId::PREP_VERBS,
    CategoryId::PASSIVE_VERBS,
    CategoryId::OBJ_VERBS,
    CategoryId::ADJECTIVES,
    CategoryId::ADVERBS,
    CategoryId::NOUNS,
    CategoryId::CONJUNCTIONS,
    CategoryId::PREPOSITIONS,
    CategoryId::GENERAL_ARTICLES,
    CategoryId::SINGULAR_ARTICLES,
    CategoryId::SUBJECT_PRONOUNS,
    CategoryId::THIRD_PERSON_PRONOUNS,
    CategoryId::OBJECT_PRONOUNS,
};

// The words of a saved file, split at blanks and punctuation.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    const std::regex word("[A-Za-z_']+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it) {
        words.push_back(it->str());
    }
    return words;
}

bool begins_with(const std::string& text, std::string_view start) {
    return text.compare(0, start.size(), start) == 0;
}

struct OtherFiles : MenuSession {
    // Every category but the ones named keeps its default file and loaded the
    // fixture's word from it.
    void expect_defaults_except(std::initializer_list<CategoryId> changed) {
        for (const CategoryId id : ALL_CATEGORIES) {
            if (std::find(changed.begin(), changed.end(), id) != changed.end()) continue;
            const Category& c = cat(id);
            EXPECT_EQ(c.file.view(), category_default_file(id)) << category_display_name(id);
            ASSERT_EQ(c.word_count, 1) << category_display_name(id);
            EXPECT_EQ(c.words[0], fixture_word(category_default_file(id))) << category_display_name(id);
        }
    }
    void expect_loaded(CategoryId id, std::string_view file, std::string_view word) {
        const Category& c = cat(id);
        EXPECT_EQ(c.file.view(), file);
        ASSERT_EQ(c.word_count, 1);
        EXPECT_EQ(c.words[0], word);
    }
};

TEST_F(OtherFiles, PickedFileIsLoadedForItsCategoryAndSavedLinesUseIt) {
    dir.write("mynouns", "zebra\n");
    // Other Files, general nouns (the fourth label), the file by type-ahead,
    // Esc in the category list; then 20 lines, all saved, and Quit.
    type("O<down><down><down><enter>mynouns<enter><esc>");
    type("P");
    line("20");
    type("AQ");
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(p().keys.empty()) << "keys left over";

    expect_loaded(CategoryId::NOUNS, "mynouns", "zebra");
    expect_defaults_except({CategoryId::NOUNS});

    const std::string saved = read_file_bytes(dir.path / "poem0.txt");
    const std::vector<std::string> words = words_of(saved);
    ASSERT_FALSE(words.empty()) << "nothing saved";
    int zebras = 0;
    for (const std::string& w : words) {
        EXPECT_FALSE(begins_with(w, "noun")) << "default noun in: " << saved;
        if (begins_with(w, "zebra")) ++zebras;
    }
    EXPECT_GT(zebras, 0) << saved;
    EXPECT_EQ(p().console_transcript.find("No file selected."), std::string::npos);
}

TEST_F(OtherFiles, CategoryListAndFileListAsShownWhileWaiting) {
    dir.write("mynouns", "zebra\n");
    type("O<down><down><down><enter><esc><esc>");
    run_startup_only();

    // The category list, its window (4, 6, 20 x 20) moved up to interior rows
    // 5-24 to fit 25 rows.
    const std::size_t list = first_screen_with("general articles");
    ASSERT_LT(list, screens());
    EXPECT_EQ(shown(list, 3, 4, 22), "┌────────────────────┐");
    EXPECT_EQ(shown(list, 3, 25, 22), "└────────────────────┘");
    for (int row = 5; row <= 24; ++row) {
        EXPECT_EQ(shown(list, 3, row, 1), "│") << row;
        EXPECT_EQ(shown(list, 24, row, 1), "│") << row;
    }
    for (int i = 0; i < PICK_LABEL_COUNT; ++i) {
        EXPECT_EQ(shown(list, 4, 5 + i, 19), category_pick_labels[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(shown_attrs(list, 4, 5, 1), "70");  // the bar on the first label
    EXPECT_EQ(shown_attrs(list, 4, 6, 1), "07");
    // The menu stays visible above the list.
    EXPECT_EQ(shown(list, 2, 2, 12), "Use defaults");

    // The file list for general nouns, over the start-up menu.
    const std::size_t files = first_screen_with("Pick word file for ");
    ASSERT_LT(files + 1, screens());
    // Both rows were blanked before their heading: nothing of the captions
    // and the help line is left, up to the file window.
    EXPECT_EQ(shown(files, 2, 2, 32), "Pick word file for " + std::string(13, ' '));
    EXPECT_EQ(shown_attrs(files, 2, 2, 32), attr_run(0x07, 32));
    EXPECT_EQ(shown(files, 2, 3, 32), "nouns" + std::string(27, ' '));
    EXPECT_EQ(shown_attrs(files, 2, 3, 32), attr_run(0x07, 32));
    // The file window: interior columns 35-46, rows 2-21.
    EXPECT_EQ(shown(files, 34, 1, 14), "┌────────────┐");
    EXPECT_EQ(shown(files, 34, 22, 14), "└────────────┘");
    std::set<std::string> listed;
    for (int row = 2; row <= 21; ++row) {
        const std::string entry = shown(files, 35, row, 12);
        if (entry != std::string(12, ' ')) listed.insert(entry);
    }
    std::set<std::string> expected;
    for (const fs::directory_entry& e : fs::directory_iterator(".")) {
        std::string name = e.path().filename().string();
        name.resize(12, ' ');
        expected.insert(name);
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(expected.size(), 15u);
    EXPECT_EQ(shown_attrs(files, 35, 2, 12), attr_run(0x70, 12));

    // The next read: Esc in the file list put "No file selected." at the cursor that
    // closing the file window gave back, on its row blanked again; the
    // category list is shown again.
    const std::size_t again = files + 1;
    EXPECT_EQ(shown(again, 2, 3, 78), "No file selected." + std::string(61, ' '));
    EXPECT_EQ(shown(again, 2, 2, 78), "Pick word file for " + std::string(59, ' '));
    EXPECT_EQ(shown(again, 4, 5, 19), category_pick_labels[0]);
    EXPECT_EQ(cat(CategoryId::NOUNS).file.view(), "nouns.dat");
    EXPECT_EQ(p().console_transcript, "Pick word file for nounsNo file selected.");
}

TEST_F(OtherFiles, TwoCategoriesChangedOneAfterTheOther) {
    dir.write("myadj", "shiny\n");
    dir.write("mynouns", "zebra\n");
    // adjectives (third label), then general nouns (fourth), then Esc; Quit.
    type("O<down><down><enter>myadj<enter><down><down><down><enter>mynouns<enter><esc>Q");
    EXPECT_EQ(run(), 1);
    expect_loaded(CategoryId::ADJECTIVES, "myadj", "shiny");
    expect_loaded(CategoryId::NOUNS, "mynouns", "zebra");
    expect_defaults_except({CategoryId::ADJECTIVES, CategoryId::NOUNS});

    // The second heading blanks the first one's display name: "nouns" alone.
    const std::size_t first = first_screen_with("Pick word file for ");
    ASSERT_LT(first, screens());
    EXPECT_EQ(shown(first, 2, 3, 32), "adjectives" + std::string(22, ' '));
    std::size_t second = first;
    while (second < screens() && shown(second, 2, 3, 5) != "nouns") ++second;
    ASSERT_LT(second, screens());
    EXPECT_EQ(shown(second, 2, 3, 32), "nouns" + std::string(27, ' '));
    EXPECT_EQ(shown(second, 2, 2, 32), "Pick word file for " + std::string(13, ' '));
}

// A name in UTF-8, and a name longer than the list with blanks in it, are
// picked through the menus and loaded by their real names; the heading says
// which file the category uses until the category list is left.
TEST_F(OtherFiles, NamesInUtf8AndLongNamesWithBlanksArePickedAndLoaded) {
    dir.write("\xC3\xA9t\xC3\xA9 words.dat", "sun\n");  // "été words.dat"
    const std::string long_name = "zz adjectives for the long and golden evenings at the very end of summer.dat";
    dir.write(long_name, "amber\n");
    // adjectives (third label): the long name by type-ahead; general nouns
    // (fourth): the accented one, which sorts last, by PgDn.
    type("O<down><down><enter>zz<enter><down><down><down><enter><pgdn><enter><esc>Q");
    EXPECT_EQ(run(), 1);
    expect_loaded(CategoryId::ADJECTIVES, long_name, "amber");
    const Category& nouns = cat(CategoryId::NOUNS);
    EXPECT_EQ(nouns.file.view(), "\xC3\xA9t\xC3\xA9 words.dat");
    ASSERT_EQ(nouns.word_count, 1);
    EXPECT_EQ(nouns.words[0], "sun");

    const std::size_t after_first = first_screen_with("adjectives: zz adjectives");
    ASSERT_LT(after_first, screens());
    EXPECT_EQ(shown(after_first, 2, 3, 78), ("adjectives: " + long_name).substr(0, 77) + "►");
    EXPECT_EQ(shown(after_first, 4, 5, 19), category_pick_labels[0]);  // the category list again
    EXPECT_LT(first_screen_with("nouns: été words.dat"), screens());
}

TEST_F(OtherFiles, EscAtOnceLoadsEveryDefault) {
    type("O<esc>Q");
    EXPECT_EQ(run(), 1);
    expect_defaults_except({});
    EXPECT_EQ(p().console_transcript.find("Pick word file for "), std::string::npos);
}

TEST_F(OtherFiles, EscInTheFileListKeepsTheDefault) {
    dir.write("mynouns", "zebra\n");
    type("O<down><down><down><enter>mynouns<esc><esc>Q");
    EXPECT_EQ(run(), 1);
    expect_defaults_except({});
    EXPECT_NE(p().console_transcript.find("No file selected."), std::string::npos);
}

}  // namespace
