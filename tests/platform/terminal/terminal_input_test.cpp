// The input decoder on its own: byte strings as terminals send them, fed in
// one piece, split across reads within the Esc delay, with the Esc delay
// passing between pieces, and the keys, mouse reports and repaints they must
// give.
#include "platform/terminal_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"

// Feeds byte strings to the input decoder and compares the events it gives with tables of expected
// ones. A test lists its cases and hands them to check(), which decodes each string in one read
// and, when asked, again split at each inner point. Both decoding helpers work on their own copy
// of the decoder and differ only in when they call the timeout, which stands in for the passing of
// the Esc delay, so no test waits on a clock. Tests of other locales or terminals set up a decoder
// first and pass it along. PrintTo stands outside the unnamed namespace so that Google Test finds
// it and prints a failed comparison readably.
void PrintTo(const InputEvent& e, std::ostream* os) {
    // Indexed by the number of the event's kind, so the names must keep the order of
    // InputEvent::Kind, and a kind added there needs a name here or the index runs past the end.
    static const char* const kinds[] = {"code", "extended", "mouse", "repaint"};
    *os << kinds[static_cast<int>(e.kind)] << " 0x" << std::hex << int(e.value) << std::dec;
    // The stream is back in decimal by now, so the column and row read as plain numbers; the
    // action shows as its enumerator's number.
    if (e.kind == InputEvent::Kind::mouse)
        *os << " (" << int(e.mouse.action) << " at " << e.mouse.col << "," << e.mouse.row << ")";
}

namespace {

// Expected event for an ordinary key. The code is a code page 437 byte, not a Unicode value: é is
// K(0x82).
InputEvent K(uint8_t code) {
    return InputEvent{InputEvent::Kind::code, code, {}};
}
// Expected event for a key that has a scan code in place of a character, such as an arrow or Alt
// with a letter.
InputEvent X(uint8_t scan) {
    return InputEvent{InputEvent::Kind::extended, scan, {}};
}
// Expected mouse event. Column and row count from 0 while the terminal's reports count from 1, so
// a report of 5;3 is expected as 4, 2.
InputEvent M(MouseAction action, int col, int row) {
    return InputEvent{InputEvent::Kind::mouse, 0, MouseReport{action, col, row}};
}
const InputEvent kRepaint{InputEvent::Kind::repaint, 0, {}};
// Stands for input that is no usable key: an invalid byte, a sequence cut short by the delay, or a
// key combination without a code of its own.
const InputEvent kUnknown = X(scans::UNKNOWN);
// Stands for a valid character that has no code page 437 byte that could be typed. Keeping it
// apart from kUnknown lets the tests tell a decoded character from a broken one.
const InputEvent kUnshowable = X(scans::UNSHOWABLE);

// Feeds each piece as one read, the Esc delay passing after each.
std::vector<InputEvent> decode(const std::vector<std::string>& pieces, InputDecoder d = {}) {
    // The decoder is taken by value, so the caller's stays as it was set up and one decoder can
    // serve many cases.
    std::vector<InputEvent> out;
    for (const std::string& piece : pieces) {
        // Plain char may be signed; the cast turns a byte such as 0xC3 into 195 rather than a
        // negative number.
        for (const char c : piece) terminal_input_feed(d, static_cast<uint8_t>(c), out);
        // Settles whatever is still held back. With the pieces "\x1b" and "p" the Esc is given
        // here and p then stands alone; without this call between them they would be Alt+p.
        terminal_input_timeout(d, out);
    }
    return out;
}

struct Case {
    const char* what;
    // A std::string rather than a pointer, because some cases hold a NUL byte, which would end a C
    // string early. Those cases are built with an explicit length.
    std::string bytes;
    // The complete list in order; an empty one means that the bytes must give no event at all.
    std::vector<InputEvent> keys;
};

std::string trace(const Case& c) {
    std::string out = c.what;
    out += ": ";
    for (const char ch : c.bytes) {
        // Compared as unsigned, so that bytes from 0x80 up fall on the high side of the test and
        // are written as numbers, which keeps broken UTF-8 out of the failure message.
        const auto u = static_cast<unsigned char>(ch);
        out += u < 0x20 || u >= 0x7F ? "\\x" + std::to_string(u) + " " : std::string(1, ch);
    }
    return out;
}

// Feeds the pieces as reads that follow each other within the Esc delay,
// which passes only after the last.
std::vector<InputEvent> decode_quickly(const std::vector<std::string>& pieces, InputDecoder d = {}) {
    std::vector<InputEvent> out;
    // No timeout between the pieces: what the decoder holds at the end of one is continued by the
    // next, as if they had come in one read.
    for (const std::string& piece : pieces)
        for (const char c : piece) terminal_input_feed(d, static_cast<uint8_t>(c), out);
    // Needed even after complete input, since a trailing Esc, "\x1b[" or half a character is given
    // only once the delay has passed.
    terminal_input_timeout(d, out);
    return out;
}

// Each case in one read; and, with `split_too`, split in two reads at every
// point, the second within the Esc delay of the first: the decoder takes bytes
// one at a time, so where the reads split them does not matter.
void check(const std::vector<Case>& cases, bool split_too, const InputDecoder& d = {}) {
    for (const Case& c : cases) {
        // Names the case and its bytes in a failure, which matters where many generated cases
        // share one description.
        SCOPED_TRACE(trace(c));
        EXPECT_EQ(decode({c.bytes}, d), c.keys);
        if (!split_too) continue;
        // Starts at 1 and stops before the size, so neither piece is empty: "\x1b[A" is split as
        // "\x1b" and "[A", then as "\x1b[" and "A". A string of one byte has no split.
        for (std::size_t at = 1; at < c.bytes.size(); ++at)
            EXPECT_EQ(decode_quickly({c.bytes.substr(0, at), c.bytes.substr(at)}, d), c.keys) << "split at " << at;
    }
}

// Characters beyond ASCII go through two steps, first UTF-8 to a code point and then to code page
// 437: C3 A9 is U+00E9, whose byte there is 0x82. A glyph whose byte lies among the control codes,
// such as ☺, must not give that byte, because it would then read as a Ctrl key.
TEST(TerminalInput, CharactersBecomeKeyCodes) {
    check(
        {
            {"a letter", "a", {K('a')}},
            {"space and tilde", " ~", {K(' '), K('~')}},
            {"Enter", "\r", {K(keys::ENTER)}},
            {"Ctrl+J reads as Enter", "\n", {K(keys::ENTER)}},
            {"Backspace", "\x08", {K(keys::BACKSPACE)}},
            {"DEL reads as Backspace", "\x7f", {K(keys::BACKSPACE)}},
            {"Tab", "\t", {K(0x09)}},
            {"Ctrl+A", "\x01", {K(0x01)}},
            {"Ctrl+S and Ctrl+Q are keys", "\x13\x11", {K(0x13), K(0x11)}},
            {"Ctrl+L repaints and is no key", "\x0c", {kRepaint}},
            {"NUL would look like an extended key", std::string(1, '\0'), {}},
            {"é: its code page 437 byte", "\xc3\xa9", {K(0x82)}},
            {"│", "\xe2\x94\x82", {K(0xB3)}},
            {"a non-breaking space", "\xc2\xa0", {K(0xFF)}},
            {"☺: a glyph of a control byte", "\xe2\x98\xba", {kUnshowable}},
            {"← likewise", "\xe2\x86\x90", {kUnshowable}},
            {"⌂: the glyph of 0x7F", "\xe2\x8c\x82", {kUnshowable}},
            {"€: none in code page 437", "\xe2\x82\xac", {kUnshowable}},
            {"an emoji", "\xf0\x9f\x98\x80", {kUnshowable}},
        },
        true);
}

// The key after the bad bytes is what matters: in "\xc3x" the x ends the unfinished character and
// must still arrive as x. Where a hex escape is followed by a letter from a to f or a digit, the
// literal is broken in two, because C++ would otherwise read that character as part of the escape.
TEST(TerminalInput, AnInvalidByteIsOneUnknownKeyAndTheNextKeysArrive) {
    check(
        {
            {"0xFF",
             "\xff"
             "abc",
             {kUnknown, K('a'), K('b'), K('c')}},
            {"a lone continuation byte", "\x80x", {kUnknown, K('x')}},
            {"an overlong form", "\xc0\xafx", {kUnknown, kUnknown, K('x')}},
            {"a surrogate", "\xed\xa0\x80x", {kUnknown, kUnknown, kUnknown, K('x')}},
            {"a character cut short by a key", "\xc3x", {kUnknown, K('x')}},
            {"Latin-1 text pasted", "caf\xe9!", {K('c'), K('a'), K('f'), kUnknown, K('!')}},
            {"an 8-bit meta key", "\xe1", {kUnknown}},
            {"three invalid bytes", "\xff\xfe\xfdq", {kUnknown, kUnknown, kUnknown, K('q')}},
        },
        true);
}

TEST(TerminalInput, ASingleByteLocaleTypesItsOwnCharacters) {
    InputDecoder latin1;
    // With UTF-8 off, each byte from 0x80 up is a character by itself, looked up in the table
    // filled below.
    latin1.charset.utf8 = false;
    // In ISO-8859-1 a byte's value is its code point. The counter is an int because an 8-bit one
    // would wrap after 0xFF and never end the loop.
    for (int b = 0x80; b <= 0xFF; ++b)
        latin1.charset.high[static_cast<std::size_t>(b - 0x80)] = static_cast<char32_t>(b);
    latin1.charset.high[0x81 - 0x80] = 0;  // a byte the set does not define
    // é, ü and ½: their ISO-8859-1 bytes E9, FC and BD come out as the code page 437 bytes 82, 81
    // and AB.
    EXPECT_EQ(decode({"\xe9\xfc\xbd"}, latin1), (std::vector<InputEvent>{K(0x82), K(0x81), K(0xAB)}));
    // The zero entry makes 0x81 an unknown key, and the letter after it is unaffected.
    EXPECT_EQ(decode({"\x81"
                      "a"},
                     latin1),
              (std::vector<InputEvent>{kUnknown, K('a')}));
    EXPECT_EQ(decode({"\xa4"}, latin1), (std::vector<InputEvent>{kUnshowable}));  // ¤
    // The same two bytes are a single é in UTF-8; here they must stay two characters.
    EXPECT_EQ(decode({"\xc3\xa9"}, latin1),
              (std::vector<InputEvent>{kUnshowable, kUnshowable}));  // Ã ©: none in code page 437
}

// Several terminals' strings for one key must end in the same scan code. F1 to F10 have
// consecutive codes, hence F1 + 4 for F5, while F11 and F12 have their own constants. The numbers
// the terminals send are not consecutive: F5 is 15 and F6 is 17. The keypad gives ordinary key
// codes, not scan codes.
TEST(TerminalInput, FunctionAndEditingKeysInTheirUsualForms) {
    check(
        {
            {"Up", "\x1b[A", {X(scans::UP)}},
            {"Down, application mode", "\x1bOB", {X(scans::DOWN)}},
            {"Right", "\x1b[C", {X(scans::RIGHT)}},
            {"Left", "\x1bOD", {X(scans::LEFT)}},
            {"Home xterm", "\x1b[H", {X(scans::HOME)}},
            {"End xterm", "\x1bOF", {X(scans::END)}},
            {"Home vt220", "\x1b[1~", {X(scans::HOME)}},
            {"End rxvt", "\x1b[8~", {X(scans::END)}},
            {"Insert", "\x1b[2~", {X(scans::INSERT)}},
            {"Delete", "\x1b[3~", {X(scans::DELETE)}},
            {"PgUp", "\x1b[5~", {X(scans::PGUP)}},
            {"PgDn", "\x1b[6~", {X(scans::PGDN)}},
            {"F1 xterm", "\x1bOP", {X(scans::F1)}},
            {"F4 xterm", "\x1bOS", {X(scans::F1 + 3)}},
            {"F1 rxvt", "\x1b[11~", {X(scans::F1)}},
            {"F1 linux", "\x1b[[A", {X(scans::F1)}},
            {"F5 linux", "\x1b[[E", {X(scans::F1 + 4)}},
            {"F5", "\x1b[15~", {X(scans::F1 + 4)}},
            {"F6", "\x1b[17~", {X(scans::F1 + 5)}},
            {"F10", "\x1b[21~", {X(scans::F1 + 9)}},
            {"F11", "\x1b[23~", {X(scans::F11)}},
            {"F12", "\x1b[24~", {X(scans::F12)}},
            {"Shift+Tab", "\x1b[Z", {X(scans::SHIFT_TAB)}},
            {"the keypad's Enter", "\x1bOM", {K(keys::ENTER)}},
            {"the keypad's 7 in application mode", "\x1bOw", {K('7')}},
        },
        true);
}

// In the xterm forms the modifier number is 1 plus the sum of Shift 1, Alt 2 and Ctrl 4, so 5 is
// Ctrl, 2 is Shift and 3 is Alt. A combination without a code must still be taken whole as one
// unknown key; otherwise its tail, such as the D of "\x1b[1;2D", would be typed as text.
TEST(TerminalInput, CtrlWithTheCursorKeysGivesThePcCodesAndOtherModifiersUnknownKeys) {
    check(
        {
            {"Ctrl+Left", "\x1b[1;5D", {X(scans::CTRL_LEFT)}},
            {"Ctrl+Right", "\x1b[1;5C", {X(scans::CTRL_RIGHT)}},
            {"Ctrl+End", "\x1b[1;5F", {X(scans::CTRL_END)}},
            {"Ctrl+Home", "\x1b[1;5H", {X(scans::CTRL_HOME)}},
            {"Ctrl+PgUp", "\x1b[5;5~", {X(scans::CTRL_PGUP)}},
            {"Ctrl+PgDn", "\x1b[6;5~", {X(scans::CTRL_PGDN)}},
            {"Ctrl+Home vt220", "\x1b[1;5~", {X(scans::CTRL_HOME)}},
            {"Ctrl+End vt220", "\x1b[4;5~", {X(scans::CTRL_END)}},
            {"Ctrl+Left rxvt", "\x1bOd", {X(scans::CTRL_LEFT)}},
            {"Ctrl+Right rxvt", "\x1bOc", {X(scans::CTRL_RIGHT)}},
            {"Ctrl+Home rxvt", "\x1b[7^", {X(scans::CTRL_HOME)}},
            {"Ctrl+PgDn rxvt", "\x1b[6^", {X(scans::CTRL_PGDN)}},
            {"Ctrl+Left, old xterm", "\x1bO5D", {X(scans::CTRL_LEFT)}},
            {"Ctrl+Up", "\x1b[1;5A", {kUnknown}},
            {"Ctrl+Up rxvt", "\x1bOa", {kUnknown}},
            {"Shift+Left", "\x1b[1;2D", {kUnknown}},
            {"Alt+Right", "\x1b[1;3C", {kUnknown}},
            {"Shift+Up rxvt", "\x1b[a", {kUnknown}},
            {"Ctrl+Delete", "\x1b[3;5~", {kUnknown}},
            {"Shift+F1", "\x1b[1;2P", {kUnknown}},
            {"Ctrl+F5", "\x1b[15;5~", {kUnknown}},
            {"F13", "\x1b[25~", {kUnknown}},
            {"F20", "\x1b[34~", {kUnknown}},
            {"Shift+PgUp rxvt", "\x1b[5$", {kUnknown}},
            {"Shift+F1, old xterm", "\x1bO2P", {kUnknown}},
        },
        true);
}

TEST(TerminalInput, AltWithAPrintableCharacterIsAnExtendedKey) {
    // Not const, since the digits and letters are added below. "\x1bO" and "\x1b[" also begin
    // longer sequences, so these two are settled only by the timeout, the first as Alt+O and the
    // second as an unknown key.
    std::vector<Case> cases = {
        {"Alt+q", "\x1bq", {X(0x10)}},
        {"Alt+Q", "\x1bQ", {X(0x10)}},
        {"Alt+m", "\x1bm", {X(0x32)}},
        {"Alt+O, the start of SS3", "\x1bO", {X(0x18)}},
        {"Alt+-", "\x1b-", {X(scans::ALT_MINUS)}},
        {"Alt+=", "\x1b=", {X(scans::ALT_EQUALS)}},
        {"Alt+0",
         "\x1b"
         "0",
         {X(scans::ALT_0)}},
        {"Alt+!", "\x1b!", {kUnknown}},
        {"Alt+space", "\x1b ", {kUnknown}},
        {"Alt+~", "\x1b~", {kUnknown}},
        {"Alt+[, the start of CSI", "\x1b[", {kUnknown}},
        {"a lone Esc", "\x1b", {K(keys::ESC)}},
    };
    // The scan codes of Alt+1 to Alt+9 run on from 0x78: '1' gives 0x78 and '9' gives 0x80. Alt+0
    // does not fit this formula's start and has its own case above.
    for (char digit = '1'; digit <= '9'; ++digit)
        cases.push_back(
            {"Alt+digit", std::string("\x1b") + digit, {X(static_cast<uint8_t>(0x78 + digit - '1'))}});
    // Listed in keyboard order, not alphabetically, because the scan codes follow the rows of
    // keys.
    const std::string_view letters = "qwertyuiopasdfghjklzxcvbnm";
    // Runs parallel to the letters and must keep their order and length, 26 in all: q at index 0
    // is 0x10, a at 10 is 0x1E, z at 19 is 0x2C and m at 25 is 0x32. The gaps between the rows are
    // why no formula is used.
    const std::string_view scan_order =
        "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1e\x1f\x20\x21\x22\x23\x24\x25\x26\x2c\x2d\x2e\x2f\x30\x31"
        "\x32";
    for (std::size_t i = 0; i < letters.size(); ++i)
        cases.push_back(
            {"Alt+letter", std::string("\x1b") + letters[i], {X(static_cast<uint8_t>(scan_order[i]))}});
    check(cases, true);
}

// Alt (or Ctrl+Alt) with a key that is no printable ASCII character is one key
// that no widget acts on, never Esc and the key: the main menu would end on
// the Esc, the editor throw its words away.
TEST(TerminalInput, AltWithAnyOtherKeyIsOneUnknownKey) {
    // The letter after a case shows where the one key ends: é after Esc takes both its bytes, and
    // z is then read by itself. With several Escs only the last two can join a sequence, so three
    // Escs and "[A" give one Esc and one unknown key. The NUL case states its length because the
    // literal would otherwise stop at the Esc.
    check(
        {
            {"Alt+Enter", "\x1b\r", {kUnknown}},
            {"Alt+Enter as LF", "\x1b\n", {kUnknown}},
            {"Alt+Backspace as DEL", "\x1b\x7f", {kUnknown}},
            {"Alt+Backspace as ^H", "\x1b\x08", {kUnknown}},
            {"Alt+Tab", "\x1b\t", {kUnknown}},
            {"Ctrl+Alt+A", "\x1b\x01", {kUnknown}},
            {"Ctrl+Alt+L does not repaint", "\x1b\x0c", {kUnknown}},
            {"Ctrl+Alt+space (NUL)", std::string("\x1b\0", 2), {kUnknown}},
            {"Alt+é, its two bytes whole", "\x1b\xc3\xa9", {kUnknown}},
            {"Alt+€, three bytes", "\x1b\xe2\x82\xac", {kUnknown}},
            {"Alt+an emoji, four bytes", "\x1b\xf0\x9f\x98\x80", {kUnknown}},
            {"Alt+é, then a letter", "\x1b\xc3\xa9z", {kUnknown, K('z')}},
            {"Alt and a byte that begins no character", "\x1b\xffz", {kUnknown, K('z')}},
            {"Alt and a character cut short by a letter", "\x1b\xc3z", {kUnknown, K('z')}},
            {"two Escs with nothing after them are two Escs", "\x1b\x1b", {K(keys::ESC), K(keys::ESC)}},
            {"Alt+Up as rxvt sends it", "\x1b\x1b[A", {kUnknown}},
            {"Alt+F1 as rxvt sends it", "\x1b\x1b[11~", {kUnknown}},
            {"Alt+Alt+q", "\x1b\x1bq", {kUnknown}},
            {"three Escs", "\x1b\x1b\x1b", {K(keys::ESC), K(keys::ESC), K(keys::ESC)}},
            {"Esc, then Alt+Up", "\x1b\x1b\x1b[A", {K(keys::ESC), kUnknown}},
            {"Alt with a report that is no key: nothing", "\x1b\x1b[Iz", {K('z')}},
            {"Alt and a sequence cut short by Enter: Enter", "\x1b\x1b[1;\r", {K(keys::ENTER)}},
        },
        true);
    // In this character set 0xE9 is complete in one byte, so Esc and that byte make the whole key
    // and z is not drawn into it. Only the table entry the case uses is filled in.
    InputDecoder latin1;
    latin1.charset.utf8 = false;
    latin1.charset.high[0xE9 - 0x80] = 0xE9;
    check({{"Alt+é in ISO-8859-1", "\x1b\xe9z", {kUnknown, K('z')}}}, true, latin1);
}

// Each byte of a sequence or character must come within the Esc delay of the
// one before it; otherwise the bytes so far are one key, and what comes after
// is read on its own.
TEST(TerminalInput, BytesThatComeLateStandOnTheirOwn) {
    // Holds a list of reads where Case has one string, since here the place of the pause is part
    // of the input.
    struct Late {
        const char* what;
        std::vector<std::string> reads;  // the Esc delay passes after each
        std::vector<InputEvent> keys;
    };
    // Several of these would mean something else without the pause: "\x1bO" and "B" together are
    // Down, but apart they are Alt+O and B. A sequence already under way gives exactly one unknown
    // key when the delay ends it, even after 300 digits.
    const std::vector<Late> cases = {
        {"Esc, then a letter", {"\x1b", "p"}, {K(keys::ESC), K('p')}},
        {"Esc, then a digit", {"\x1b", "1"}, {K(keys::ESC), K('1')}},
        {"Alt+[, then q", {"\x1b[", "q"}, {kUnknown, K('q')}},
        {"Alt+[, then Up", {"\x1b[", "\x1b[A"}, {kUnknown, X(scans::UP)}},
        {"Alt+O, then B", {"\x1bO", "B"}, {X(0x18), K('B')}},
        {"a sequence cut short by the delay", {"\x1b[1;5", "D"}, {kUnknown, K('D')}},
        {"SS3 with its modifier, cut short", {"\x1bO5", "D"}, {kUnknown, K('D')}},
        {"a mouse report cut short", {"\x1b[<0;5", ";3M"}, {kUnknown, K(';'), K('3'), K('M')}},
        {"the old mouse report cut short", {"\x1b[M ", "!!"}, {kUnknown, K('!'), K('!')}},
        {"the linux console's F1 cut short", {"\x1b[[", "A"}, {kUnknown, K('A')}},
        {"a character cut short", {"\xc3", "\xa9"}, {kUnknown, kUnknown}},
        {"Alt and a character cut short", {"\x1b\xc3", "\xa9"}, {kUnknown, kUnknown}},
        {"two Escs, then a letter", {"\x1b\x1b", "x"}, {K(keys::ESC), K(keys::ESC), K('x')}},
        {"hundreds of digits cut short", {"\x1b[" + std::string(300, '1'), "~"}, {kUnknown, K('~')}},
    };
    for (const Late& c : cases) {
        SCOPED_TRACE(c.what);
        // Uses decode() and not check(), because the timeout after each read is the very thing
        // under test.
        EXPECT_EQ(decode(c.reads), c.keys);
    }
}

// Where the limits of UTF-8 lie: an overlong form or a byte past the range
// that E0, ED, F0 and F4 allow second is no character, each of its bytes one
// unknown key; the first and last character on either side of each limit is
// one. An overlong Esc would otherwise be an Esc.
TEST(TerminalInput, OverlongFormsAndTheLimitsAfterTheFirstByte) {
    // The limits follow from the bits: E0 9F BF works out to 0x7C0 + 0x3F = U+07FF, which fits in
    // two bytes, while E0 A0 80 is U+0800, the first to need three. The valid neighbours are
    // absent from code page 437, so they give one unshowable key, and both the number and the kind
    // of events show on which side of a limit the decoder put them.
    check(
        {
            {"overlong Esc in two bytes", "\xc0\x9b", {kUnknown, kUnknown}},
            {"overlong Esc in three bytes", "\xe0\x80\x9b", {kUnknown, kUnknown, kUnknown}},
            {"overlong Esc in four bytes", "\xf0\x80\x80\x9b", {kUnknown, kUnknown, kUnknown, kUnknown}},
            {"overlong 'A' in three bytes", "\xe0\x81\x81", {kUnknown, kUnknown, kUnknown}},
            {"overlong U+07FF: E0 9F", "\xe0\x9f\xbf", {kUnknown, kUnknown, kUnknown}},
            {"U+0800, the first of three bytes: E0 A0", "\xe0\xa0\x80", {kUnshowable}},
            {"overlong U+FFFF: F0 8F", "\xf0\x8f\xbf\xbf", {kUnknown, kUnknown, kUnknown, kUnknown}},
            {"U+10000, the first of four bytes: F0 90", "\xf0\x90\x80\x80", {kUnshowable}},
            {"U+D7FF, below the surrogates: ED 9F", "\xed\x9f\xbf", {kUnshowable}},
            {"the first surrogate: ED A0", "\xed\xa0\x80", {kUnknown, kUnknown, kUnknown}},
            {"U+10FFFF, the last: F4 8F", "\xf4\x8f\xbf\xbf", {kUnshowable}},
            {"beyond U+10FFFF: F4 90", "\xf4\x90\x80\x80", {kUnknown, kUnknown, kUnknown, kUnknown}},
            {"F5 begins nothing", "\xf5\x80", {kUnknown, kUnknown}},
            {"U+0080, the first of two bytes", "\xc2\x80", {kUnshowable}},
            {"U+07FF, the last of two bytes", "\xdf\xbf", {kUnshowable}},
            {"U+FFFD, the last of three bytes", "\xef\xbf\xbd", {kUnshowable}},
        },
        true);
}

// The terminal's own key strings: one control byte means its key, except the
// bytes that keep their meaning; the 8-bit CSI and SS3 begin sequences, as
// raw bytes and as UTF-8 characters; anything else must begin with Esc.
TEST(TerminalInput, KeyStringsOfOneControlByteAndEightBitKeyStrings) {
    // adm3a's key strings: kcuu1=^K kcud1=^J kcub1=^H kcuf1=^L, and khome=^^ as on 166 other types.
    InputDecoder adm3a;
    // Set through terminal_input_key_strings rather than by filling the bindings directly, because
    // that call decides which strings are used. ^H and ^L are offered as Left and Right, yet must
    // go on meaning Backspace and repaint.
    terminal_input_key_strings(adm3a, {{"\x0b", X(scans::UP)},
                                       {"\n", X(scans::DOWN)},
                                       {"\x08", X(scans::LEFT)},
                                       {"\x0c", X(scans::RIGHT)},
                                       {"\x1e", X(scans::HOME)},
                                       {"\x01@\r", X(scans::F1)}});
    // "\n" and "\r" part ways here: without these key strings both are Enter, but with ^J bound to
    // Down only "\r" remains Enter.
    check(
        {
            {"Down is ^J", "\n", {X(scans::DOWN)}},
            {"Up is ^K", "\x0b", {X(scans::UP)}},
            {"Home is ^^", "\x1e", {X(scans::HOME)}},
            {"Left is ^H: Backspace", "\x08", {K(keys::BACKSPACE)}},
            {"Right is ^L: it repaints", "\x0c", {kRepaint}},
            {"Enter is still Enter", "\r", {K(keys::ENTER)}},
            {"a key string of control bytes not begun with Esc is not used", "\x01@\r",
             {K(0x01), K('@'), K(keys::ENTER)}},
            {"Alt+Down is one unknown key", "\x1b\n", {kUnknown}},
        },
        true, adm3a);

    // xterm-8bit's: kcuu1=\217A, kcud1=\217B, kf1=\23311~.
    InputDecoder xterm8;
    // The literals are broken after the escape because A, B and 1 are hex digits and would be read
    // into it.
    terminal_input_key_strings(xterm8, {{"\x8f" "A", X(scans::UP)},
                                        {"\x8f" "B", X(scans::DOWN)},
                                        {"\x9b" "11~", X(scans::F1)}});
    // Turned on by the 8-bit strings just given. It makes 0x8F and 0x9B begin sequences; without
    // it they are invalid bytes in UTF-8, as the last check of this test shows.
    EXPECT_TRUE(xterm8.eight_bit_introducers);
    // Once the flag is on, sequences that were not among the key strings, such as Ctrl+Left, work
    // in their 8-bit form too. The UTF-8 forms are also split between C2 and the byte after it, so
    // the introducer must be recognised across reads.
    check(
        {
            {"8-bit SS3 Up", "\x8f" "A", {X(scans::UP)}},
            {"8-bit SS3 Down", "\x8f" "B", {X(scans::DOWN)}},
            {"8-bit CSI F1", "\x9b" "11~", {X(scans::F1)}},
            {"8-bit CSI Ctrl+Left, decoded as its 7-bit form", "\x9b" "1;5D", {X(scans::CTRL_LEFT)}},
            {"the 7-bit forms", "\x1bOA\x1b[11~", {X(scans::UP), X(scans::F1)}},
            {"SS3 as a UTF-8 character", "\xc2\x8f" "B", {X(scans::DOWN)}},
            {"CSI as a UTF-8 character", "\xc2\x9b" "11~", {X(scans::F1)}},
            {"a lone CSI is one key", "\x9b", {kUnknown}},
            {"é still types é", "\xc3\xa9", {K(0x82)}},
        },
        true, xterm8);
    // Where no key string is 8-bit, those bytes are no characters in UTF-8.
    check({{"0x9B without 8-bit key strings", "\x9b" "A", {kUnknown, K('A')}}}, true);
}

// Most cases end in an x, which must arrive alone: it shows that the report was taken to its last
// byte and that the decoder is ready for keys again. When Esc or a control byte interrupts a
// sequence, the beginning is dropped but the interrupting byte keeps its meaning, so "\x1b[12\r"
// still gives Enter.
TEST(TerminalInput, ReportsThatAreNoKeysAreDroppedWhole) {
    check(
        {
            {"focus in", "\x1b[Ix", {K('x')}},
            {"focus out", "\x1b[Ox", {K('x')}},
            {"bracketed paste", "\x1b[200~hi\x1b[201~", {K('h'), K('i')}},
            {"a device answer", "\x1b[?1;2cx", {K('x')}},
            {"a secondary device answer", "\x1b[>41;330;0cx", {K('x')}},
            {"a cursor position report", "\x1b[24;80Rx", {K('x')}},
            {"a status report", "\x1b[0nx", {K('x')}},
            {"a sequence with intermediates", "\x1b[1 qx", {K('x')}},
            {"an unknown final", "\x1b[5zx", {kUnknown, K('x')}},
            {"hundreds of digits", "\x1b[" + std::string(500, '1') + "~x", {K('x')}},
            {"a mouse report with hundreds of digits", "\x1b[<0;" + std::string(300, '9') + ";1Mx", {K('x')}},
            {"cut short by Esc", "\x1b[1;\x1b[Ax", {X(scans::UP), K('x')}},
            {"cut short by a control byte", "\x1b[12\rx", {K(keys::ENTER), K('x')}},
        },
        true);
}

TEST(TerminalInput, MouseReportsWholeWhateverTheirTiming) {
    using A = MouseAction;
    // SGR reports carry button, column and row as decimal numbers, with M for a press and m for a
    // release. The old encoding adds 32 to each value and sends it as one byte: 60 23 24 in hex is
    // 64, 3 and 4, a wheel-up at column 2, row 3 counted from 0. There 0xA0 is column 127, so it
    // must not be taken for part of a UTF-8 character. Buttons and motion that give no event must
    // still be consumed whole.
    check(
        {
            {"an SGR press", "\x1b[<0;5;3M", {M(A::press, 4, 2)}},
            {"its release", "\x1b[<0;5;3m", {M(A::release, 4, 2)}},
            {"the wheel", "\x1b[<65;80;25M", {M(A::wheel_down, 79, 24)}},
            {"the old encoding", "\x1b[M\x60\x23\x24", {M(A::wheel_up, 2, 3)}},
            {"the old encoding, a byte above 127", "\x1b[M \xa0!z", {M(A::press, 127, 0), K('z')}},
            {"the right button", "\x1b[<2;3;3Mx", {K('x')}},
            {"motion", "\x1b[<35;3;3Mx", {K('x')}},
            {"malformed", "\x1b[<0;1;2Xa", {K('a')}},
        },
        true);
}

// The terminal's own key strings come first, and one that begins neither
// with "ESC [" nor "ESC O" is waited for within the Esc delay.
TEST(TerminalInput, TheTerminalsKeyStringsComeFirst) {
    InputDecoder vt52;
    // Fills the bindings directly. "\x1bA" would otherwise be Alt+A, and "\x1bXY" shares its first
    // two bytes with Alt+X, which is what forces the decoder to wait.
    vt52.bindings = {{"\x1b"
                      "A",
                      X(scans::UP)},
                     {"\x1b[99~", X(scans::F12)},
                     {"\x1bXY", X(scans::HOME)}};
    EXPECT_EQ(decode({"\x1b"
                      "A"},
                     vt52),
              (std::vector<InputEvent>{X(scans::UP)}));
    EXPECT_EQ(decode({"\x1b[99~"}, vt52), (std::vector<InputEvent>{X(scans::F12)}));
    EXPECT_EQ(decode({"\x1bXY"}, vt52), (std::vector<InputEvent>{X(scans::HOME)}));
    // After "\x1bX" the decoder holds on for a possible Y. The q rules that out, so the held bytes
    // are given as Alt+X and q is read afresh, with nothing lost.
    EXPECT_EQ(decode({"\x1bXq"}, vt52), (std::vector<InputEvent>{X(0x2D), K('q')}));  // Alt+X, then q
    // Here no byte comes to settle it, so the timeout gives Alt+X.
    EXPECT_EQ(decode({"\x1bX"}, vt52), (std::vector<InputEvent>{X(0x2D)}));
    // An Esc string that is not bound keeps its usual meaning, even with bindings in place.
    EXPECT_EQ(decode({"\x1b"
                      "B"},
                     vt52),
              (std::vector<InputEvent>{X(0x30)}));  // Alt+B
}

// Follows one decoder byte by byte, since a reader has to know after each byte whether to let the
// Esc delay run.
TEST(TerminalInput, WhatItWaitsFor) {
    InputDecoder d;
    std::vector<InputEvent> out;
    EXPECT_FALSE(terminal_input_pending(d));
    terminal_input_feed(d, 0x1B, out);
    EXPECT_TRUE(terminal_input_pending(d));
    terminal_input_feed(d, '[', out);
    EXPECT_TRUE(terminal_input_pending(d)) << "a begun sequence waits for the delay too";
    terminal_input_feed(d, 'B', out);
    // The events pile up in one vector, so a single Down also proves that neither the Esc nor the
    // "[" was given early.
    EXPECT_EQ(out, (std::vector<InputEvent>{X(scans::DOWN)}));
    // The final byte completes the key at once; no timeout is needed.
    EXPECT_FALSE(terminal_input_pending(d));
    // The first byte of a two-byte character leaves the decoder waiting just as an Esc does.
    terminal_input_feed(d, 0xC3, out);
    EXPECT_TRUE(terminal_input_pending(d));
    terminal_input_timeout(d, out);
    // Only the last event is compared, because the Down from before is still in the vector.
    EXPECT_EQ(out.back(), kUnknown);
    // The timeout must leave nothing held, or the next key would be joined to the remains of this
    // one.
    EXPECT_FALSE(terminal_input_pending(d));
}

}  // namespace
