#include "base/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/utf8_text.h"

namespace {

TEST(Cp437Text, AsciiBytesAreTheirOwnCharacters) {
    std::string every;
    // The string starts with a zero byte, so a conversion that stopped at a terminator instead of
    // using the length would fail here.
    for (int b = 0; b < 0x80; ++b) every.push_back(static_cast<char>(b));
    // The control bytes too: text of ASCII is written as the same bytes.
    EXPECT_EQ(cp437_text_to_utf8(every), every);
    EXPECT_EQ(cp437_text_from_utf8(every), every);
}

TEST(Cp437Text, EveryByteAbove127RoundTripsThroughItsCharacter) {
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = cp437_text_to_utf8(byte);
        EXPECT_TRUE(utf8_valid(utf8)) << b;
        // One byte of UTF-8 can hold only ASCII, so two or more show that the byte was not mapped
        // into the lower half.
        EXPECT_GE(utf8.size(), 2u) << b;
        EXPECT_EQ(cp437_text_from_utf8(utf8), byte) << b;
    }
}

TEST(Cp437Text, AccentedWordsBothWays) {
    struct Case {
        std::string utf8;
        std::string cp437;
    };
    const std::vector<Case> cases = {
        {"caf\xC3\xA9", "caf\x82"},                        // café
        {"na\xC3\xAFve", "na\x8Bve"},                      // naïve
        {"cr\xC3\xA8me", "cr\x8Ame"},                      // crème
        {"\xC3\x85ngstr\xC3\xB6m", "\x8Fngstr\x94m"},      // Ångström
        {"\xC2\xBF\xC3\xB1\xC3\x9F\xC2\xAB\xC2\xBB", "\xA8\xA4\xE1\xAE\xAF"},  // ¿ñß«»
        {"\xC2\xA0", "\xFF"},                              // no-break space
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437_text_from_utf8(c.utf8), c.cp437) << c.utf8;
        EXPECT_EQ(cp437_text_to_utf8(c.cp437), c.utf8) << c.utf8;
    }
}

TEST(Cp437Text, CharactersTheCodePageLacksAndBytesThatAreNoCharacter) {
    struct Case {
        std::string utf8;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "?\xA2" "d?"},  // Łódź: Ł and ź are missing
        {"\xE2\x82\xAC", "?"},                           // €
        {"\xF0\x9F\x98\x80!", "?!"},                     // an emoji, four bytes
        {"\xE2\x98\xBA", "?"},                           // ☺ is the glyph of byte 1, no character of text
        {"a\xE9", "a?"},                                 // a Latin-1 byte
        {"\xC3", "?"},                                   // cut short
        {"\xC0\xAF", "??"},                              // overlong
        {"\xED\xA0\x80", "???"},                         // a surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437_text_from_utf8(c.utf8), std::nullopt) << c.utf8;
        EXPECT_EQ(cp437_text_shown(c.utf8), c.shown) << c.utf8;
    }
}

TEST(Utf8, WellFormedTextOnly) {
    struct Case {
        std::string text;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"", true},
        {"plain", true},
        {"caf\xC3\xA9", true},
        {"\xE2\x82\xAC", true},
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
        {"\xF4\x90\x80\x80", false},  // past it
        {"\xC3\xA9\xA9", false},      // a stray continuation byte
        {"\xE2\x82", false},          // cut short
        {"\xE0\x80\xAF", false},      // overlong
        {"\xED\xBF\xBF", false},      // a surrogate
        {"\xFF", false},
        {"caf\x82", false},           // code page 437 itself
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_valid(c.text), c.valid) << c.text;
}

TEST(Utf8, DecodesAndEncodesEveryLength) {
    // One code for each UTF-8 length, in order 1, 2, 3 and 4 bytes; the decoded length must equal
    // what utf8_append wrote.
    for (const char32_t code : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600'}) {
        std::string text;
        utf8_append(text, code);
        const Utf8Char c = utf8_decode(text, 0);
        EXPECT_TRUE(c.valid);
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.length, text.size());
    }
}

TEST(Cp437Glyphs, ControlBytesShowAsTheirPictures) {
    EXPECT_EQ(cp437_to_utf8("\x01\x82\xC9"), "\xE2\x98\xBA\xC3\xA9\xE2\x95\x94");  // ☺é╔
    // Both lookups get the same character: the glyph one finds byte 1, the text one finds nothing,
    // since byte 1 as text is a control character.
    EXPECT_EQ(cp437_from_unicode(U'\u263A'), 0x01);
    EXPECT_EQ(cp437_byte(U'\u263A'), std::nullopt);
}

// Saved and printed text is written as shown: every control byte but the
// line end as its picture, so that the output holds no byte below 0x20 but
// "\n", and no DEL; printable ASCII is its own glyph.
TEST(Cp437Glyphs, TextAsShownHoldsNoControlByteButTheLineEnd) {
    EXPECT_EQ(cp437_text_as_shown("E\x1b[2JE\n"), "E\u2190[2JE\n");
    EXPECT_EQ(cp437_text_as_shown("\x01\x07\x0e\x0f\x7f\x82"), "\u263A\u2022\u266B\u263C\u2302\u00E9");
    std::string every;
    for (int b = 1; b < 256; ++b) every.push_back(static_cast<char>(b));
    const std::string shown = cp437_text_as_shown(every);
    for (char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7F)) << static_cast<int>(byte);
    }
    EXPECT_TRUE(utf8_valid(shown));
    EXPECT_FALSE(cp437_needs_glyphs("the dog runs "));
    EXPECT_TRUE(cp437_needs_glyphs("caf\x82"));
    EXPECT_TRUE(cp437_needs_glyphs("\x1b"));
    EXPECT_TRUE(cp437_needs_glyphs("\x7f"));
}

// A text longer than its cells is cut with ► in the last one.
TEST(Cp437Glyphs, CutWithTheMark) {
    EXPECT_EQ(cp437_cut_marked("poem0.txt", 19), "poem0.txt");
    EXPECT_EQ(cp437_cut_marked("my-autumn-sonnets-2024.txt", 19), "my-autumn-sonnets-\x10");
    EXPECT_EQ(cp437_cut_marked("abc", 3), "abc");
    EXPECT_EQ(cp437_cut_marked("abcd", 3), "ab\x10");
    EXPECT_EQ(cp437_cut_marked("abcd", 1), "\x10");
}

}  // namespace
