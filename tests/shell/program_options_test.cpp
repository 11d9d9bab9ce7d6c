// The usage lines and the options of --help, printed from the option table:
// every option appears where its modes say, and the texts read as they should.
#include "shell/program_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program_help.h"

namespace {

// The lines of a text.
std::vector<std::string> lines_of(const std::string& text) {
    // Splits at each newline and drops it. An empty line in the middle stays as an empty string, a
    // final newline adds no extra entry, and a last line without one still counts: "a\n\nb\n"
    // gives "a", "" and "b".
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The part of the help from the line `heading` up to the next empty line.
std::string help_section(const std::string& help, std::string_view heading) {
    // The newline on both sides makes the heading match only as a whole line, so the same words
    // inside a sentence are passed over. The match starts at the newline before the heading, which
    // is why the code below works from begin + 1.
    const std::size_t begin = help.find(std::string("\n").append(heading).append("\n"));
    // A missing heading gives an empty string, so the caller's comparison fails and prints the
    // whole expected section.
    if (begin == std::string::npos) return {};
    const std::size_t end = help.find("\n\n", begin + 1);
    // The length end - begin, counted from begin + 1, takes in the character at end, the first
    // newline of the empty line. With begin 10 and end 50 it copies 11 to 50, so the section keeps
    // its last newline. A section with no empty line after it runs to the end of the text.
    return help.substr(begin + 1, end == std::string::npos ? std::string::npos : end - begin);
}

// Compares whole lines, so the order of the options, the brackets and the spacing all count, as
// does an option that turns up in a mode where it does not belong.
TEST(ProgramOptions, UsageLinesNameEveryOptionOfTheirMode) {
    struct Case {
        const char* description;
        ProgramMode mode;
        std::string_view expected;
    };
    // The same name can differ by mode: --rhyme takes a SCHEME in the first two cases and no value
    // in the word check.
    const Case cases[] = {
        {"the interactive program names the other modes too", ProgramMode::interactive,
         "usage: versifier [--words DIR] [--out FILE] [--no-mouse] [--form NAME] [--rhyme SCHEME] "
         "[--syllables LIST] [--metre FOOT] [R=n C=n B N S=n O=n], "
         "or versifier --print N [--seed S] [--words DIR] [--no-mouse] [--as-saved] [--form NAME] "
         "[--rhyme SCHEME] [--syllables LIST] [--metre FOOT], "
         "or versifier --check-words [--words DIR] [--no-mouse] [--dictionary PATH] [--verbose] [--rhyme], "
         "or versifier --help | --version"},
        {"the batch mode, with the range of N", ProgramMode::print,
         "usage: versifier --print N [--seed S] [--words DIR] [--no-mouse] [--as-saved] [--form NAME] "
         "[--rhyme SCHEME] [--syllables LIST] [--metre FOOT]  (N from 1 to 10000000)"},
        {"the word check: --rhyme without a value", ProgramMode::check_words,
         "usage: versifier --check-words [--words DIR] [--no-mouse] [--dictionary PATH] [--verbose] "
         "[--rhyme]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(usage_line(c.mode), c.expected);
    }
}

// Walks the table itself, so a new row is checked without a change here.
TEST(ProgramOptions, EachRowAppearsInTheUsageOfItsModesAndInTheHelp) {
    const std::string help = program_usage();
    for (const OptionRow& row : option_rows()) {
        SCOPED_TRACE(std::string(row.name));
        for (const ProgramMode mode :
             {ProgramMode::interactive, ProgramMode::print, ProgramMode::check_words}) {
            // modes holds one bit for each mode; a row is looked for only in the usage lines whose
            // bit it has.
            if ((row.modes & mode_bit(mode)) == 0) continue;
            // An option that selects a mode stands bare, as in "--print N"; the others are
            // optional and stand in brackets, as in "[--seed S]".
            const std::string shown = row.selects ? shown_option(row) : std::string("[").append(shown_option(row)).append("]");
            EXPECT_NE(usage_line(mode).find(" " + shown), std::string::npos) << usage_line(mode);
        }
        EXPECT_NE(help.find(shown_option(row)), std::string::npos);
        if (row.section != HelpSection::none) {
            // The first line of its help stands beside it.
            const std::string text = option_help(row);
            // Only the first line is looked for, because later lines are indented in the help and
            // the text would not match in one piece. For a one-line text find gives npos and
            // substr keeps it whole.
            const std::string first = text.substr(0, text.find('\n'));
            EXPECT_NE(help.find(first), std::string::npos) << first;
        }
    }
    for (const ScreenOptionRow& row : screen_option_rows()) {
        // The two spaces before the form fit either column of the table. They also rule out the
        // usage lines, where "[R=n C=n" has a bracket or a single space in front.
        EXPECT_NE(help.find("  " + std::string(row.form) + " "), std::string::npos) << row.form;
        EXPECT_NE(help.find(std::string(row.help)), std::string::npos) << row.help;
    }
}

TEST(ProgramOptions, HelpLaysOutTheOptionsInColumns) {
    const std::string help = program_usage();
    // size() counts bytes without the newline; 79 leaves the last column of an 80-column terminal
    // free.
    for (const std::string& line : lines_of(help)) EXPECT_LE(line.size(), 79u) << line;
    EXPECT_TRUE(
        help.starts_with("Usage: versifier [--words DIR] [--out FILE] [--no-mouse] [--form NAME]\n"
                         "                 [--rhyme SCHEME] [--syllables LIST] [--metre FOOT]\n"
                         "                 [R=n C=n B N S=n O=n]\n"
                         "       versifier --print N [--seed S] [--words DIR] [--no-mouse] [--as-saved]\n"
                         "                 [--form NAME] [--rhyme SCHEME] [--syllables LIST]\n"
                         "                 [--metre FOOT]\n"
                         "       versifier --check-words [--words DIR] [--no-mouse] [--dictionary PATH]\n"
                         "                 [--verbose] [--rhyme]\n"
                         "       versifier --help | -h | --version | -V\n\n"))
        << help.substr(0, 600);
    // Searched as one block, so the rows must follow each other in this order with the paired
    // columns lined up.
    EXPECT_NE(help.find("  R=n   rows: default terminal, max 25  C=n   columns: default terminal, max 80\n"
                        "  B     black-and-white display         N     no snow guard\n"
                        "  S=n   video segment (recorded only)   O=n   video offset (recorded only)\n"
                        "  --words DIR   read the word files from DIR, and list DIR in \"Other Files\"\n"
                        "  --out FILE    append saved lines to FILE (default poem0.txt)\n"
                        "  --no-mouse    leave the mouse to the terminal (text selection)\n"
                        "  --form, --rhyme, --syllables, --metre   lines that rhyme and scan (see Verse)\n"),
              std::string::npos);
    EXPECT_EQ(help_section(help, "Batch mode"),
              "Batch mode\n"
              "  --print N     writes N lines (1 to 10000000) to standard output and exits\n"
              "  --seed S      seeds the lines with S (without it, with the clock)\n"
              "  --as-saved    writes them as saving does (long lines in two or three pieces)\n");
    // The descriptions start after 25 characters here and after 16 in "Batch mode", since
    // "--dictionary PATH" needs more room; continuation lines are indented to the same column.
    EXPECT_EQ(help_section(help, "Word check"),
              "Word check\n"
              "  --check-words          reads the word files as the program does and reports,\n"
              "                         as FILE:LINE: message, what the reader cuts, joins or\n"
              "                         ignores, \"a\"/\"an\" among the articles, and each ending\n"
              "                         the letter rules get wrong by the dictionary; status 0\n"
              "                         without findings, 1 with, 2 for a usage error\n"
              "  --words DIR            the word files of DIR, not of the current directory\n"
              "  --dictionary PATH      a Hunspell .dic file (its .aff beside it) in place of\n"
              "                         /usr/share/hunspell/en_US.dic\n"
              "  --verbose              also names the words the dictionary does not know\n"
              "  --rhyme                also notes, a word file a line, how many line-ending\n"
              "                         words rhyme with no other, and the sounds with only\n"
              "                         identical rhymes (with --verbose: the words)\n");
}

}  // namespace
