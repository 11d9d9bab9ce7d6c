// The search for word files without --words: the current directory, then the
// user's, the system's and the installed word folders, and what is said when
// none holds a word file.
#include "shell/word_folder_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// None of these folders has to exist, since only the building of the list is checked. The data
// home comes first, then the system data directories in their order, then the installed folder. In
// the case "x:/a::b/c:/a", x and b/c are dropped as relative, the gap as empty and the second /a
// as a repeat. The relative data home "rel" is dropped too, without falling back to
// /h/.local/share.
TEST(WordFolderSearch, CandidatesFollowTheBaseDirectories) {
    struct Case {
        const char* what;
        SearchPlaces places;
        std::vector<std::string> folders;
    };
    // The places are, in order, the data home, the home directory, the colon-separated system data
    // directories and the complete path of the installed word folder. An empty installed folder
    // adds no candidate.
    const std::vector<Case> cases = {
        {"defaults", {std::nullopt, "/home/u", std::nullopt, ""},
         {"/home/u/.local/share/versifier/words", "/usr/local/share/versifier/words", "/usr/share/versifier/words"}},
        {"XDG_DATA_HOME set", {"/data", "/home/u", std::nullopt, "/opt/v/share/versifier/words"},
         {"/data/versifier/words", "/usr/local/share/versifier/words", "/usr/share/versifier/words",
          "/opt/v/share/versifier/words"}},
        {"empty variables count as unset", {"", "/home/u", "", ""},
         {"/home/u/.local/share/versifier/words", "/usr/local/share/versifier/words", "/usr/share/versifier/words"}},
        {"no HOME", {std::nullopt, std::nullopt, "/a:/b/", ""}, {"/a/versifier/words", "/b/versifier/words"}},
        {"relative entries and empty ones passed over", {"rel", "/h", "x:/a::b/c:/a", ""},
         {"/a/versifier/words"}},
        {"a folder named twice is looked in once", {std::nullopt, "/h", "/usr/share", "/usr/share/versifier/words"},
         {"/h/.local/share/versifier/words", "/usr/share/versifier/words"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(word_folder_candidates(c.places), c.folders);
    }
}

// A separate temporary directory for each place the search can look in, so that a test can fill or
// empty one without touching the others.
struct SearchFolders {
    TempDir cwd, home, data1, data2, installed;
    // The data home stays unset, so the user's folder must come from home through .local/share.
    // The installed entry is already a whole word folder and gets no versifier/words added.
    SearchPlaces places() const {
        return {std::nullopt, home.path.string(), data1.path.string() + ":" + data2.path.string(),
                (installed.path / "words").string()};
    }
    static fs::path words_in(const TempDir& dir) { return dir.path / "versifier" / "words"; }
    // An empty file is enough, because the search asks only whether a word file is there. A failed
    // ASSERT here leaves only this helper and not the calling test.
    static void fill(const fs::path& folder, const char* file = "nouns.dat") {
        fs::create_directories(folder);
        std::FILE* f = std::fopen((folder / file).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
};

TEST(WordFolderSearch, TakesTheFirstFolderThatHoldsAWordFile) {
    SearchFolders s;
    // Declared after s and so destroyed before it, while the temporary folders still exist.
    ScopedCurrentDir here(s.cwd.path);
    const fs::path user = s.home.path / ".local/share/versifier/words";
    // Every later place holds word files; each step takes one away from the front.
    SearchFolders::fill(s.installed.path / "words", "art.dat");
    SearchFolders::fill(SearchFolders::words_in(s.data2));
    SearchFolders::fill(SearchFolders::words_in(s.data1), "opron.dat");
    SearchFolders::fill(user);
    // Keeps the data1 folder in existence once opron.dat is gone, so that a folder without word
    // files is passed over and not just a missing one.
    fs::create_directories(SearchFolders::words_in(s.data1) / "extra");
    // One word file in the current directory is enough (the missing ones end
    // the program as ever when it loads).
    s.cwd.write("verbs.dat", "walk\n");
    // An empty name means the current directory, which is a successful find and differs from
    // having no value.
    EXPECT_EQ(find_word_folder(s.places()).folder, "");
    EXPECT_TRUE(find_word_folder(s.places()).looked_in.empty());
    fs::remove(s.cwd.path / "verbs.dat");
    // A folder or other file of a word file's name is no word file.
    fs::create_directory(s.cwd.path / "adj.dat");
    s.cwd.write("poem0.txt", "a saved line\n");
    EXPECT_EQ(find_word_folder(s.places()).folder, user.string());
    fs::remove_all(user);
    EXPECT_EQ(find_word_folder(s.places()).folder, SearchFolders::words_in(s.data1).string());
    fs::remove(SearchFolders::words_in(s.data1) / "opron.dat");  // only a subfolder is left
    EXPECT_EQ(find_word_folder(s.places()).folder, SearchFolders::words_in(s.data2).string());
    fs::remove_all(SearchFolders::words_in(s.data2));
    EXPECT_EQ(find_word_folder(s.places()).folder, (s.installed.path / "words").string());
    fs::remove_all(s.installed.path / "words");

    // With every place emptied, the folder has no value. The list of places looked in leaves out
    // the current directory, which the message names by itself.
    const WordFolderSearch none = find_word_folder(s.places());
    EXPECT_FALSE(none.folder.has_value());
    EXPECT_EQ(none.looked_in, word_folder_candidates(s.places()));
    EXPECT_EQ(word_folder_not_found_text(none),
              "versifier: no word files in the current directory, nor in " + user.string() + ", nor in " +
                  SearchFolders::words_in(s.data1).string() + ", nor in " +
                  SearchFolders::words_in(s.data2).string() + ", nor in " + (s.installed.path / "words").string() +
                  "\nversifier: use --words DIR to name a folder of word files (see versifier --help)\n");
}

TEST(WordFolderSearch, AFolderHoldsWordFilesOnlyAsRegularFiles) {
    TempDir dir;
    EXPECT_FALSE(folder_holds_word_files(dir.path.string()));
    dir.write("nouns.txt", "x");
    fs::create_directory(dir.path / "art.dat");
    EXPECT_FALSE(folder_holds_word_files(dir.path.string()));
    // The link is followed to a regular file, so it counts by its own name, although its target
    // nouns.txt does not.
    fs::create_symlink(dir.path / "nouns.txt", dir.path / "nouns.dat");
    EXPECT_TRUE(folder_holds_word_files(dir.path.string()));
    EXPECT_TRUE(folder_holds_word_files(dir.path.string() + "/"));
    // A missing folder gives false and no exception, so the search can go on to the next
    // candidate.
    EXPECT_FALSE(folder_holds_word_files((dir.path / "missing").string()));
}

}  // namespace
