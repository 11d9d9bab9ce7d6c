// The texts of --help and --version.
#include "shell/program_help.h"

#include "screens/key_help.h"

std::string program_usage() {
    return R"(Usage: versifier [--words DIR] [--no-mouse] [OPTION]...
       versifier --print N [--seed S] [--words DIR] [--as-saved] [VERSE]...
       versifier --check-words [--words DIR] [--dictionary PATH] [--verbose]
                 [--rhyme]
       versifier --help | -h | --version | -V

Composes random lines of verse from fourteen word files, shows them for
review, and appends the lines you save to a text file in the current
directory ("poem0.txt" unless you name another with "Out file"). The word
files are those of DIR; without --words, of the current directory when it
holds any, else of ~/.local/share/versifier/words ($XDG_DATA_HOME), of
versifier/words below $XDG_DATA_DIRS, or of the installed program.

)" + keys_help() +
           R"(
Mouse (where the terminal reports it; the keys work as ever)
  Menus        a click on a caption chooses it.
  Poem         a click selects a line, a double click saves it, the wheel
               moves through the lines.
  Lists        a click chooses a row, the wheel moves the bar.
  Editor       a click in a field goes to it (after the same check as Down),
               a click in the current field puts the cursor there.
  Holding Shift while dragging selects text in most terminals; --no-mouse
  leaves the mouse to the terminal altogether.

Options (the first letter names the option, in either case; the second
character is skipped; up to four digits follow, so R=43 sets 43 rows)
  R=n   screen rows (default 25)        C=n   screen columns (default 80)
  B     black-and-white display         N     no snow guard
  S=n   video segment (recorded only)   O=n   video offset (recorded only)
  --words DIR   read the word files from DIR, and list DIR in "Other Files"
  --no-mouse    leave the mouse to the terminal (text selection)
  --rhyme SCHEME, --syllables RANGE   lines that rhyme and scan (see Verse)
  NO_COLOR set and not empty gives the display of B.

Word files (whitespace-separated words; an underscore stands for a blank;
a run of more than 29 characters is cut into words of 29; at most 500 words
are used from each file)
  verbs.dat prepverb.dat pverb.dat overbs.dat adj.dat adv.dat nouns.dat
  conj.dat prep.dat art.dat sing_art.dat spron.dat thspron.dat opron.dat

Batch mode
  --print N [--seed S] [--words DIR] [--as-saved]
                writes N lines (1 to 10000000) to standard output, seeded
                with S or with the clock, and exits; --as-saved writes them
                as saving does (long lines in two or three pieces)

Verse (VERSE; interactive and --print; needs espeak-ng in the build)
  --rhyme SCHEME         one letter a line, repeated over the lines (aabb,
                         abab, abba, aaxa): lines of one letter end in
                         different words that rhyme; x rhymes with nothing
  --syllables RANGE      8 or 7-9: the syllables every line has
                         Each line is the first of up to 20000 the grammar
                         makes that fits; when none fits, the last is kept
                         and the run says how many lines were not fitted

Word check
  --check-words          reads the word files as the program does and reports,
                         as FILE:LINE: message, what the reader cuts, joins or
                         ignores, "a"/"an" among the articles, and each ending
                         the letter rules get wrong by the dictionary; status 0
                         without findings, 1 with, 2 for a usage error
  --words DIR            the word files of DIR, not of the current directory
  --dictionary PATH      a Hunspell .dic file (its .aff beside it) in place of
                         /usr/share/hunspell/en_US.dic
  --verbose              also names the words the dictionary does not know
  --rhyme                also notes each word that ends lines in a form that
                         rhymes with no other line-ending word

Exit status: 0 after Esc in the main menu; 1 after Quit, when a word file
cannot be opened or none is found, or an output cannot be written; 2 for a
usage error, a bad DIR or no terminal, or --rhyme or --syllables in a build
without espeak-ng.

The manual page: man 6 versifier.
)";
}
