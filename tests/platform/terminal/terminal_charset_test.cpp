// The cells in the locale's character set: the output table for UTF-8, ASCII
// and ISO-8859-1 on terminals with and without an alternate character set,
// the user's character set read from the locale (made with localedef), and
// sessions of frames replayed through the presentation step into the model,
// which must show the same cells as under UTF-8 (a one-column stand-in only
// where the set lacks a glyph), frames drawn with the alternate character set,
// and never a byte the locale's set does not define.
#include "platform/terminal_charset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/user_codeset.h"
#include "platform/terminal_present.h"
#include "platform/terminal_terminfo.h"
#include "support/screen_changes.h"
#include "support/terminal_expect.h"
#include "support/terminal_model.h"
#include "support/test_locales.h"

namespace {

// This is the name glibc reports for the character set of the C locale, and the codeset check
// below compares with it.
constexpr const char* kAscii = "ANSI_X3.4-1968";
constexpr const char* kLatin1 = "ISO-8859-1";
// xterm's alternate character set, and that of the PC consoles (bytes of code
// page 437 in the PC font).
constexpr std::string_view kXtermAcsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
// The string is made of pairs: the VT100 code of a glyph, then the byte this terminal wants for
// it, so l, the upper left corner, gives 0xDA. The literal is split where a following digit or a
// letter from a to f would be read as part of the hex escape before it, as after \x04.
constexpr std::string_view kPcAcsc =
    "+\x10,\x11-\x18.\x19"
    "0\xDB`\x04"
    "a\xB1"
    "f\xF8g\xF1h\xB0j\xD9k\xBFl\xDAm\xC0n\xC5"
    "o~p\xC4q\xC4r\xC4s_t\xC3u\xB4v\xC1w\xC2x\xB3y\xF3z\xF2{\xE3|\xD8}\x9C~\xFE";

// The length is given explicitly so that cell 0 reaches the conversion as one byte; taken as a C
// string it would be empty.
std::string utf8_of(uint8_t cell) {
    const char b = static_cast<char>(cell);
    return cp437_to_utf8(std::string_view(&b, 1));
}

TEST(TerminalCharset, Utf8SendsEveryGlyphAsItsUtf8) {
    for (const char* codeset : {"UTF-8", "utf8"}) {
        // An alternate set is offered on purpose: with UTF-8 it must stay unused, under either
        // spelling of the name.
        const TerminalGlyphs t = terminal_glyphs_for(codeset, kXtermAcsc, true);
        EXPECT_FALSE(t.uses_alternate);
        for (int cell = 0; cell < 256; ++cell) {
            EXPECT_EQ(t.glyph[static_cast<std::size_t>(cell)].bytes, utf8_of(static_cast<uint8_t>(cell)))
                << cell;
            EXPECT_FALSE(t.glyph[static_cast<std::size_t>(cell)].alternate);
        }
    }
}

// The bytes to send for a cell mean its glyph only together with the flag: 0xDA goes out as l,
// which shows a corner in the alternate set and a plain letter outside it.
struct Expected {
    uint8_t cell;
    std::string bytes;
    bool alternate;
};

TEST(TerminalCharset, OtherSetsUseTheAlternateSetTheirOwnGlyphsAndStandIns) {
    struct Case {
        const char* name;
        const char* codeset;
        std::string_view acsc;
        bool has_alternate_set;
        std::vector<Expected> expected;
    };
    const std::vector<Case> cases = {
        {"ASCII on xterm",
         kAscii,
         kXtermAcsc,
         true,
         {{0xDA, "l", true},
          {0xC4, "q", true},
          {0xD9, "j", true},
          {0xB1, "a", true},
          {0xB0, "#", false},
          {0xDB, "#", false},
          {0xCD, "-", false},
          {0xBA, "|", false},
          {0xC9, "+", false},
          {0x82, "?", false},
          {0x01, "?", false},
          {0x00, " ", false},
          {'A', "A", false},
          {' ', " ", false},
          {0x7F, "?", false}}},
        {"ISO-8859-1 on xterm",
         kLatin1,
         kXtermAcsc,
         true,
         {{0xDA, "l", true},
          {0x82, "\xE9", false},
          {0x81, "\xFC", false},
          {0xAB, "\xBD", false},
          {0xAE, "\xAB", false},
          {0xF8, "\xB0", false},
          {0xE1, "\xDF", false},
          {0xC9, "+", false},
          {0xE3, "?", false}}},
        {"ASCII without an alternate set",
         kAscii,
         kXtermAcsc,
         false,
         {{0xDA, "+", false}, {0xC4, "-", false}, {0xB3, "|", false}, {0xB1, "#", false}}},
        // The PC consoles' alternate set sends bytes above 127: never in ASCII.
        {"ASCII on a PC console",
         kAscii,
         kPcAcsc,
         true,
         {{0xDA, "+", false}, {0xC4, "-", false}, {0xDB, "#", false}}},
        {"ISO-8859-1 on a PC console",
         kLatin1,
         kPcAcsc,
         true,
         {{0xDA, "\xDA", true}, {0xC4, "\xC4", true}, {0xDB, "\xDB", true}, {0xB0, "\xB0", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TerminalGlyphs t = terminal_glyphs_for(c.codeset, c.acsc, c.has_alternate_set);
        for (const Expected& e : c.expected) {
            EXPECT_EQ(t.glyph[e.cell].bytes, e.bytes) << static_cast<int>(e.cell);
            EXPECT_EQ(t.glyph[e.cell].alternate, e.alternate) << static_cast<int>(e.cell);
        }
        // One byte a cell, one column; in ASCII never a byte above 127.
        for (const GlyphBytes& g : t.glyph) {
            EXPECT_EQ(g.bytes.size(), 1u);
            if (std::string_view(c.codeset) == kAscii) {
                // Without the cast, a byte above 127 would be negative where char is signed, and
                // would pass the comparison.
                EXPECT_LT(static_cast<unsigned char>(g.bytes[0]), 0x80) << g.bytes;
            }
            // The PC string contains bytes such as 0x10 and 0x18, which are control codes, so they
            // must not get into the table.
            EXPECT_GE(static_cast<unsigned char>(g.bytes[0]), 0x20) << "a control byte";
        }
    }
}

TEST(TerminalCharset, TheUsersCharacterSetIsTheLocales) {
    const std::string latin1 = latin1_locale_path();
    ASSERT_NE(latin1, "") << "localedef could not make the ISO-8859-1 locale (package locales)";
    const std::string before = std::setlocale(LC_ALL, nullptr);
    struct Case {
        std::string lang;
        std::string locpath;
        const char* codeset;
    };
    // Locales named but not installed: their names say whether they are UTF-8.
    for (const Case& c : {Case{"C", "", kAscii}, Case{"C.UTF-8", "", "UTF-8"}, Case{kLatin1Locale, latin1, kLatin1},
                          Case{"xx_NOWHERE.UTF-8", "", "UTF-8"}, Case{"xx_NOWHERE.utf8", "", "UTF-8"},
                          Case{"xx_NOWHERE.ISO-8859-1", "", kAscii}}) {
        SCOPED_TRACE(c.lang);
        const ScopedLocaleEnvironment env(c.lang, c.locpath);
        EXPECT_EQ(user_codeset(), c.codeset);
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before) << "the program's own locale is put back";
    }
}

// 8-bit controls in their 7-bit form, and everything that is UTF-8 kept.
TEST(TerminalCharset, EightBitControlsInTheirSevenBitForm) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string seven_bit;
    };
    const Case cases[] = {
        {"CSI", "\x9b" "1;2H", "\x1b[1;2H"},
        {"SS3", "\x8f" "A", "\x1bOA"},
        {"every C1 control", "\x80\x84\x9f", "\x1b@\x1b" "D\x1b_"},
        {"a template's parameters untouched", "\x9b%i%p1%d;%p2%dH", "\x1b[%i%p1%d;%p2%dH"},
        {"UTF-8 with bytes from 0x80 to 0x9F kept", "\xe2\x94\x80\xc2\x9b", "\xe2\x94\x80\xc2\x9b"},
        {"a control after a character", "\xc3\xa9\x9bm", "\xc3\xa9\x1b[m"},
        {"a character cut short: its lead kept, the control converted", "\xe2\x9b", "\xe2\x1b["},
        {"bytes above 0x9F that are no UTF-8 are kept", "\xa0\xff", "\xa0\xff"},
        {"ASCII", "\x1b[m", "\x1b[m"},
    };
    for (const Case& c : cases) EXPECT_EQ(terminal_seven_bit_controls(c.bytes), c.seven_bit) << c.what;
}

// Typed characters are read in the character set the glyphs are written in:
// UTF-8, or one byte a character as iconv reads it alone.
TEST(TerminalCharset, TypedCharactersComeInTheSameCharacterSet) {
    EXPECT_TRUE(terminal_input_charset("UTF-8").utf8);
    EXPECT_TRUE(terminal_input_charset("utf8").utf8);
    const InputCharset latin1 = terminal_input_charset(kLatin1);
    EXPECT_FALSE(latin1.utf8);
    for (int b = 0x80; b <= 0xFF; ++b) EXPECT_EQ(latin1.high[static_cast<std::size_t>(b - 0x80)], char32_t(b)) << b;
    const InputCharset ascii = terminal_input_charset(kAscii);
    EXPECT_FALSE(ascii.utf8);
    for (const char32_t c : ascii.high) EXPECT_EQ(c, 0u);
    // In GB18030 every byte from 0x81 to 0xFE begins a longer character: none is one alone.
    const InputCharset gb18030 = terminal_input_charset("GB18030");
    EXPECT_FALSE(gb18030.utf8);
    for (int b = 0x81; b <= 0xFE; ++b) EXPECT_EQ(gb18030.high[static_cast<std::size_t>(b - 0x80)], 0u) << b;
}

// In a multibyte set that is not UTF-8 every glyph goes out as one byte that
// is one character of the set: its own where the set has it in one byte,
// else the alternate set or a one-column stand-in (é is two bytes in both,
// and two columns wide on many terminals).
TEST(TerminalCharset, MultibyteLocalesGetOneByteGlyphs) {
    struct Locale {
        const char* lang;
        std::string locpath;
        const char* codeset;
    };
    const std::vector<Locale> locales = {{kGb18030Locale, gb18030_locale_path(), "GB18030"},
                                         {kEucJpLocale, euc_jp_locale_path(), "EUC-JP"}};
    for (const Locale& l : locales) {
        SCOPED_TRACE(l.lang);
        ASSERT_NE(l.locpath, "") << "localedef could not make the locale (package locales)";
        std::string codeset;
        {
            const ScopedLocaleEnvironment env(l.lang, l.locpath);
            codeset = user_codeset();
        }
        EXPECT_EQ(codeset, l.codeset);
        const InputCharset set = terminal_input_charset(codeset);
        for (const bool alternate_set : {false, true}) {
            const TerminalGlyphs t = terminal_glyphs_for(codeset, "``aaffggjjkkllmmnnooqqssttuuvvwwxx", alternate_set);
            for (int cell = 0; cell < 256; ++cell) {
                const GlyphBytes& g = t.glyph[static_cast<std::size_t>(cell)];
                SCOPED_TRACE(cell);
                ASSERT_EQ(g.bytes.size(), 1u) << "a glyph of more than one byte";
                const auto b = static_cast<unsigned char>(g.bytes[0]);
                EXPECT_GE(b, 0x20) << "a control byte";
                EXPECT_TRUE(b < 0x80 || set.high[b - 0x80] != 0) << "a byte that is no character alone";
            }
            EXPECT_EQ(t.glyph[0x82].bytes, "?") << "é, two bytes in the set, has its stand-in";
            EXPECT_EQ(t.glyph[0xC4].bytes, alternate_set ? "q" : "-") << "─";
        }
    }
}

// One session: the program's first screens and random frames presented on
// `term` with the glyphs of the user's locale now; the first fault, or "".
std::string replay(const char* term, ModelText text, bool frames_by_alternate_set, unsigned seed) {
    TerminalCaps caps;
    int colours = 0;
    if (!terminal_caps_lookup(term, caps, colours)) return std::string(term) + " is not installed";
    terminal_caps_detect_ecma48(caps, std::min(colours, 16));
    const std::string codeset = user_codeset();
    terminal_caps_use_locale(caps, codeset);
    const ColourDepth depth = colours >= 16  ? ColourDepth::sixteen
                              : colours >= 8 ? ColourDepth::eight
                                             : ColourDepth::none;
    ModelOptions options;
    options.text = text;
    options.auto_margin = caps.auto_margin;
    options.late_wrap = caps.late_wrap;
    options.form_feed_clears = caps.clear == "\f";
    TerminalModel model(25, 80, options);
    ModelExpectations expect;
    expect.cursor_shape = false;
    expect.hidden_cursor = !caps.civis.empty();
    expect.bold = !caps.bold.empty();
    expect.blink = !caps.blink.empty();
    expect.reverse = !caps.rev.empty();
    if (text != ModelText::utf8) expect.other_glyph_ok = stand_ins_allowed(codeset, frames_by_alternate_set);
    Screen s(25, 80);
    FrameState state;
    RandomScreens random(seed);
    const auto first = program_first_screens();
    bool alternate_sent = false;
    for (int frame = 0; frame < 150; ++frame) {
        if (frame < static_cast<int>(first.size()))
            first[static_cast<std::size_t>(frame)](s);
        else
            for (int n = random.between(1, 6); n > 0; --n) random.change(s);
        const std::string bytes = terminal_present_frame(state, s.input(depth), caps);
        alternate_sent =
            alternate_sent || (!caps.smacs.empty() && bytes.find(caps.smacs) != std::string::npos);
        if (text == ModelText::ascii)
            for (const char b : bytes)
                if (static_cast<unsigned char>(b) >= 0x80)
                    return "frame " + std::to_string(frame) + ": a byte above 127";
        model.feed(bytes);
        const std::string diff =
            model_differences(model, s.cells, 80, 25, 80, s.cursor, depth, false, expect);
        if (!diff.empty()) return "frame " + std::to_string(frame) + ":\n" + diff;
        if (model.alternate_set()) return "frame " + std::to_string(frame) + " ends in the alternate set";
    }
    if (frames_by_alternate_set && !alternate_sent) return "the alternate character set was never used";
    return "";
}

TEST(TerminalCharset, SessionsInTheCAndIso88591LocalesShowTheCellsOfUtf8) {
    const std::string latin1 = latin1_locale_path();
    ASSERT_NE(latin1, "") << "localedef could not make the ISO-8859-1 locale (package locales)";
    struct Type {
        const char* term;
        bool alternate_in_ascii;   // its alternate set is drawn with ASCII bytes
        bool alternate_in_latin1;  // ... with bytes ISO-8859-1 defines
    };
    // ansi has its alternate set expected only in ISO-8859-1, and sun in neither locale, so for
    // those sessions replay does not demand that it be used.
    const std::vector<Type> types = {{"xterm-256color", true, true}, {"screen", true, true},
                                     {"tmux-256color", true, true},  {"vt100", true, true},
                                     {"linux", true, true},          {"ansi", false, true},
                                     {"sun", false, false}};
    unsigned seed = 1;
    for (const Type& t : types) {
        SCOPED_TRACE(t.term);
        {
            // Each block ends its environment before the next one is set up, so the three locales
            // do not overlap.
            const ScopedLocaleEnvironment env("C", "");
            EXPECT_EQ(replay(t.term, ModelText::ascii, t.alternate_in_ascii, seed++), "") << "LANG=C";
        }
        {
            const ScopedLocaleEnvironment env(kLatin1Locale, latin1);
            EXPECT_EQ(replay(t.term, ModelText::latin1, t.alternate_in_latin1, seed++), "") << kLatin1Locale;
        }
        {
            const ScopedLocaleEnvironment env("C.UTF-8", "");
            // UTF-8 sends each glyph directly, so no use of the alternate set is demanded here.
            EXPECT_EQ(replay(t.term, ModelText::utf8, false, seed++), "") << "C.UTF-8";
        }
    }
}

}  // namespace
