/*
 * Checks string helpers that cut, extract, search and trim, calling them on short literals and
 * comparing the results exactly. The cutting helpers take the destination first and change both
 * strings, whereas the substring helper takes the source first and writes only the destination.
 * The tests share no state, so they can run in any order.
 */
#include "toolkit/text_routines.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextRoutines, CutHeadMovesTheFirstCharacters) {
    struct Case {
        std::string src;
        int n;
        std::string dst_after;
        std::string src_after;
    };
    const Case cases[] = {
        {"abcdef", 2, "ab", "cdef"}, {"abc", 3, "abc", ""},  {"abc", 10, "abc", ""},
        {"abc", 0, "", "abc"},       {"abc", -4, "", "abc"}, {"", 3, "", ""},
    };
    for (const Case& c : cases) {
        std::string src = c.src;
        // Not empty, so a count of 0 or -4 has to clear it to pass.
        std::string dst = "old";
        text_cut_head(dst, src, c.n);
        EXPECT_EQ(dst, c.dst_after) << c.src << " " << c.n;
        EXPECT_EQ(src, c.src_after) << c.src << " " << c.n;
    }
}

TEST(TextRoutines, CutTailMovesTheLastCharacters) {
    std::string src = "abcdef";
    std::string dst = "old";
    text_cut_tail(dst, src, 2);
    EXPECT_EQ(dst, "ef");
    EXPECT_EQ(src, "abcd");
    text_cut_tail(dst, src, 4);
    EXPECT_EQ(dst, "abcd");
    EXPECT_EQ(src, "");
}

TEST(TextRoutines, SubstringStaysInsideTheSource) {
    std::string dst = "untouched";
    text_substring("hello", dst, -1, 3);
    EXPECT_EQ(dst, "untouched");  // a negative start does nothing at all
    text_substring("hello", dst, 1, 3);
    EXPECT_EQ(dst, "ell");
    text_substring("hello", dst, 3, 10);
    EXPECT_EQ(dst, "lo");
    // Starts count from 0, so 5 is just past the last letter; such a start empties the
    // destination, unlike a negative one.
    text_substring("hello", dst, 5, 2);
    EXPECT_EQ(dst, "");
    text_substring("hello", dst, 9, 2);
    EXPECT_EQ(dst, "");
}

TEST(TextRoutines, FindNocase) {
    EXPECT_EQ(text_find_nocase("abxyz", "XY"), 2);
    EXPECT_EQ(text_find_nocase("ABXYZ", "xy"), 2);
    EXPECT_EQ(text_find_nocase("abxyz", "q"), -1);
    // A needle longer than the text finds nothing.
    EXPECT_EQ(text_find_nocase("ab", "abc"), -1);
    EXPECT_EQ(text_find_nocase("abcabc", "CA"), 2);
    EXPECT_EQ(text_find_nocase("Poem", "poem"), 0);
    // Only letters fold: '@' (0x40) is not '`' (0x60), '[' is not '{'.
    EXPECT_EQ(text_find_nocase("`{", "@"), -1);
    EXPECT_EQ(text_find_nocase("{", "["), -1);
}

TEST(TextRoutines, TrimRemovesOnlyBlanks) {
    // Only spaces go: the tab stops the left trim after two characters.
    std::string s = "  \tword  ";
    text_trim_left(s);
    EXPECT_EQ(s, "\tword  ");
    text_trim_right(s);
    EXPECT_EQ(s, "\tword");
    std::string blanks = "   ";
    text_trim_right(blanks);
    EXPECT_EQ(blanks, "");
    std::string empty;
    text_trim_left(empty);
    text_trim_right(empty);
    EXPECT_EQ(empty, "");
}
