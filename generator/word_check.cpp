#include "generator/word_check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "base/counted.h"
#include "base/cp437.h"
#include "base/echoed_text.h"
#include "generator/inflection.h"
#include "vocab/vocabulary.h"
#include "vocab/word_file_reader.h"

namespace {

// --- The endings the generator puts on each category ----------------------

// From the line patterns: the verb of a line (an active verb, an obj-verb or
// a prep-verb) takes add_s, add_ed or add_ing, and active verbs are also the
// participles of pick_modifier (add_ing, add_ed); nouns take add_s in every
// plural noun phrase and "'s" as a noun modifier. No other category's words
// are ever inflected (the auxiliary stays as it is).
constexpr std::array<WordEnding, 3> VERB_ENDINGS{WordEnding::S, WordEnding::ED, WordEnding::ING};
constexpr std::array<WordEnding, 2> NOUN_ENDINGS{WordEnding::S, WordEnding::POSSESSIVE};


// The letters an ending added to `word` to make `form`: what follows the
// part they share (a final e that the ending drops is not shared).
std::string_view added_ending(std::string_view word, std::string_view form) {
    std::size_t shared = 0;
    while (shared < word.size() && shared < form.size() && word[shared] == form[shared]) ++shared;
    return form.substr(shared);
}

bool is_article_file(CategoryId id) {
    return id == CategoryId::GENERAL_ARTICLES || id == CategoryId::SINGULAR_ARTICLES;
}

// --- Words ----------------------------------------------------------------

// A loaded word by its place in the file's list of places.
std::string_view word_at(const Category& cat, std::size_t k) {
    return loaded_word(cat, static_cast<int>(k));
}

// How many of the loaded words have a noted place.
std::size_t words_with_places(const Category& cat, std::span<const StoredWordPlace> places) {
    return std::min(static_cast<std::size_t>(loaded_word_count(cat)), places.size());
}

// What follows the last blank: a phrase is checked on its last word.
std::string_view last_word(std::string_view phrase) {
    const std::size_t blank = phrase.find_last_of(' ');
    return blank == std::string_view::npos ? phrase : phrase.substr(blank + 1);
}

// A word the dictionary is asked about: one word of letters and signs, no
// blank and no control byte (the code page's letters from 0x80 up count).
bool plain_text(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return (byte > ' ' && byte <= '~') || byte >= 0x80;
           });
}

// The dictionary speaks UTF-8 and the words are code page 437: each word goes
// to it as UTF-8, and its answers come back into the code page (one that the
// code page cannot hold is no answer here).
class Cp437Dictionary {
  public:
    explicit Cp437Dictionary(SpellDictionary& dictionary) : dictionary_(dictionary) {}
    bool knows(std::string_view word) { return plain_text(word) && dictionary_.knows(cp437_text_to_utf8(word)); }
    std::vector<std::string> stems(std::string_view word) { return back(dictionary_.stems(cp437_text_to_utf8(word))); }
    std::vector<std::string> suggestions(std::string_view word) {
        return back(dictionary_.suggestions(cp437_text_to_utf8(word)));
    }

  private:
    static std::vector<std::string> back(const std::vector<std::string>& answers) {
        std::vector<std::string> words;
        for (const std::string& answer : answers) {
            if (std::optional<std::string> word = cp437_text_from_utf8(answer)) words.push_back(std::move(*word));
        }
        return words;
    }
    SpellDictionary& dictionary_;
};


// Whether the dictionary derives `form` from `word` ("cried" from "cry"), and
// whether from some other word ("gored" from "gore"). Its stems are no test
// of a right form (it gives "fad" for "faded"), but they do rank suggestions.
bool derived_from(Cp437Dictionary& dictionary, std::string_view form, std::string_view word) {
    const std::vector<std::string> stems = dictionary.stems(form);
    return std::any_of(stems.begin(), stems.end(),
                       [&](const std::string& stem) { return same_text_nocase(stem, word); });
}
bool derived_from_other(Cp437Dictionary& dictionary, std::string_view form, std::string_view word) {
    const std::vector<std::string> stems = dictionary.stems(form);
    return std::any_of(stems.begin(), stems.end(),
                       [&](const std::string& stem) {
                           return !same_text_nocase(stem, word) && !same_text_nocase(stem, form);
                       });
}

bool begins_with_word(std::string_view text, std::string_view word) {
    return text.size() > word.size() && same_text_nocase(text.substr(0, word.size()), word);
}

// Of the dictionary's suggestions for `form` (the word with `ending`), those
// of the same kind as `form` (one word, not the bare word, ending in the same
// letter, with an apostrophe only for "'s", with a hyphen only if the form has
// one); of these the first that the dictionary derives from `word` ("cried"
// for "cryed"), else the first longer than the form that begins with `word`
// and that it derives from no other word ("stopped" for "stoped"). Nothing
// when none is: a form of another word ("crus" for "crys", "god" or "gored"
// for "goed") would mislead.
std::optional<std::string> suggestion(Cp437Dictionary& dictionary, std::string_view form, std::string_view word,
                                      std::string_view ending) {
    const bool possessive = ending.find('\'') != std::string_view::npos;
    std::vector<std::string> candidates;
    for (std::string& s : dictionary.suggestions(form)) {
        if (s == form || same_text_nocase(s, word) || !plain_text(s) || s.back() != form.back()) continue;
        if ((s.find('\'') != std::string::npos) != possessive) continue;
        if (s.find('-') != std::string::npos && form.find('-') == std::string_view::npos) continue;
        candidates.push_back(std::move(s));
    }
    for (const std::string& s : candidates) {
        if (derived_from(dictionary, s, word)) return s;
    }
    for (const std::string& s : candidates) {
        if (s.size() > form.size() && begins_with_word(s, word) && !derived_from_other(dictionary, s, word)) return s;
    }
    return std::nullopt;
}

// The bytes a terminal takes as commands (0x01 to 0x1F and 0x7F): in a word
// they are no letters, and a message shows each as an escape.
bool is_control_byte(unsigned char byte) {
    return (byte >= 0x01 && byte < 0x20) || byte == 0x7f;
}

// --- One file's findings --------------------------------------------------

struct FileReport {
    struct Entry {
        int line;  // 0: about the whole file
        std::string text;
        bool finding;
    };
    std::vector<Entry> entries;

    void finding(int line, std::string text) { entries.push_back({line, std::move(text), true}); }
    void note(int line, std::string text) { entries.push_back({line, "note: " + std::move(text), false}); }
};

// Pieces of cut runs, carriage returns inside runs. The last run stored may
// go on past the words the loader took (`run_goes_on` more characters): its
// length is then the whole run's.
void check_runs(const Category& cat, std::span<const StoredWordPlace> places, std::size_t run_goes_on,
                FileReport& out) {
    const std::size_t n = words_with_places(cat, places);
    for (std::size_t k = 0; k < n; ++k) {
        if (places[k].joined) {
            out.finding(places[k].line,
                        "carriage return inside a run: the halves are joined into " + quoted_word(word_at(cat, k)));
        }
    }
    for (std::size_t k = 0; k < n;) {
        std::size_t end = k + 1;
        while (end < n && places[end].continues_run) ++end;
        const std::size_t beyond = end == n ? run_goes_on : 0;
        if (end - k > 1 || beyond > 0) {
            std::size_t length = beyond;
            std::string pieces;
            for (std::size_t j = k; j < end; ++j) {
                length += word_at(cat, j).size();
                if (j > k) pieces += ", ";
                pieces += quoted_word(word_at(cat, j));
            }
            out.finding(places[k].line, "run of " + std::to_string(length) + " characters cut into " + pieces);
        }
        k = end;
    }
}

// What the file holds past the words the loader stored.
struct RestOfFile {
    std::size_t run_goes_on = 0;  // characters of the last stored run left unread
    std::size_t ignored = 0;      // words past the last stored one
    int first_ignored_line = 0;
};

// Reads on where the loader stopped: the rest of its last run, the words it left.
RestOfFile read_rest(WordStream& stream) {
    RestOfFile rest;
    bool in_last_run = true;
    std::array<char, WORD_SIZE> token{};
    while (!stream.ended) {
        const int line = stream.line;
        read_token(token, stream);
        if (token[0] == '\0' || is_word_space(static_cast<unsigned char>(token[0]))) {
            in_last_run = false;
            continue;
        }
        if (in_last_run) rest.run_goes_on += ::strnlen(token.data(), token.size());
        if (rest.ignored++ == 0) rest.first_ignored_line = line;
    }
    return rest;
}

// The words the loader left, the bytes after a byte 26.
void check_rest(WordStream& stream, const RestOfFile& rest, FileReport& out) {
    if (rest.ignored > 0) {
        out.finding(rest.first_ignored_line,
                    counted(static_cast<long long>(rest.ignored), "word", "words") + " past the " +
                        std::to_string(MAX_LOADED_WORDS) + (rest.ignored == 1 ? "th is ignored" : "th are ignored"));
    }
    if (stream.end_mark && stream.file != nullptr) {
        std::size_t after = 0;
        while (std::fgetc(stream.file) != EOF) ++after;
        if (after > 0) {
            out.finding(stream.end_mark_line, counted(static_cast<long long>(after), "byte", "bytes") +
                                                  " after the end-of-file mark (byte 26) " +
                                                  (after == 1 ? "is ignored" : "are ignored"));
        }
    }
}

// The word as its file wrote it: the loaded word in UTF-8, each '?' that
// stands for a character the code page lacks given back that character.
std::string word_as_written(std::string_view word, const std::vector<UnshowableInWord>& unshowable) {
    std::string text;
    std::size_t next = 0;
    for (std::size_t at = 0; at < word.size(); ++at) {
        if (next < unshowable.size() && unshowable[next].at == at) {
            utf8_append(text, unshowable[next++].code);
        } else {
            text += cp437_text_to_utf8(word.substr(at, 1));
        }
    }
    return text;
}

// Each character of a word that the screen cannot show, once a word.
void check_unshowable(const Category& cat, std::span<const StoredWordPlace> places, FileReport& out) {
    const std::size_t n = words_with_places(cat, places);
    for (std::size_t k = 0; k < n; ++k) {
        const std::vector<UnshowableInWord>& missing = places[k].unshowable;
        std::u32string named;
        for (const UnshowableInWord& u : missing) {
            if (named.find(u.code) != std::u32string::npos) continue;
            named.push_back(u.code);
            std::string character;
            utf8_append(character, u.code);
            out.finding(places[k].line, quoted_text(word_as_written(word_at(cat, k), missing)) + " holds " +
                                            quoted_text(character) +
                                            ", which the screen cannot show; it reads as \"?\"");
        }
    }
}

// Each control byte of a word, once a word, with the glyph the screen shows
// for it.
void check_control_bytes(const Category& cat, std::span<const StoredWordPlace> places, FileReport& out) {
    const std::size_t n = words_with_places(cat, places);
    for (std::size_t k = 0; k < n; ++k) {
        const std::string_view word = word_at(cat, k);
        std::string named;
        for (const char c : word) {
            const auto byte = static_cast<unsigned char>(c);
            if (!is_control_byte(byte) || named.find(c) != std::string::npos) continue;
            named.push_back(c);
            out.finding(places[k].line, quoted_word(word) + " holds the control byte " + echoed_byte(byte) +
                                            ", shown as " + quoted_text(cp437_to_utf8(std::string_view(&c, 1))));
        }
    }
}

// The first stored word that holds a byte above 127, if any.
std::optional<std::string_view> word_with_high_byte(const Category& cat, std::span<const StoredWordPlace> places) {
    const std::size_t n = words_with_places(cat, places);
    for (std::size_t k = 0; k < n; ++k) {
        const std::string_view word = word_at(cat, k);
        if (std::any_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            return word;
    }
    return std::nullopt;
}

// A file that is not UTF-8 and holds bytes above 127 is read as code page 437:
// a file written in another code page (Latin-1 shows "crème" as "crΦme")
// reads wrong, so it is a finding, with a word as the screen shows it.
void check_coding(const WordStream& stream, const Category& cat, std::span<const StoredWordPlace> places,
                  FileReport& out) {
    if (stream.coding != WordFileCoding::bytes || !stream.high_bytes) return;
    std::string text = "not UTF-8 from this line on: the file is read as code page 437";
    if (const std::optional<std::string_view> example = word_with_high_byte(cat, places))
        text += ", so a word shows as " + quoted_word(*example) + "; save the file as UTF-8 if that is not the word";
    out.finding(stream.not_utf8_line, std::move(text));
}

void check_articles(const Category& cat, std::span<const StoredWordPlace> places, FileReport& out) {
    const std::size_t n = words_with_places(cat, places);
    for (std::size_t k = 0; k < n; ++k) {
        const std::string_view last = last_word(word_at(cat, k));
        if (same_text_nocase(last, "a") || same_text_nocase(last, "an")) {
            out.finding(places[k].line,
                        quoted_word(last) + " suits only some words; the next word may begin with either sound");
        }
    }
}

void check_endings(const Category& cat, std::span<const WordEnding> endings, std::span<const StoredWordPlace> places,
                   SpellDictionary& spell, bool verbose, FileReport& out) {
    Cp437Dictionary dictionary(spell);
    const std::size_t n = words_with_places(cat, places);
    for (std::size_t k = 0; k < n; ++k) {
        const std::string_view word = word_at(cat, k);
        const std::string_view last = last_word(word);
        if (last.empty()) continue;  // ends in a blank: no last word to check
        if (!dictionary.knows(last)) {
            if (verbose) {
                out.note(places[k].line,
                         quoted_word(last) + " is not in the dictionary; its endings are not checked");
            }
            continue;
        }
        const std::string_view lead = word.substr(0, word.size() - last.size());
        for (const WordEnding ending : endings) {
            const std::string form = inflected_word(word, ending);
            const std::string_view form_last = last_word(form);
            if (dictionary.knows(form_last)) continue;
            const std::string_view added = added_ending(word, form);
            std::string text = quoted_word(word) + " + " + std::string(added) + " gives " + quoted_word(form);
            if (const auto better = suggestion(dictionary, form_last, last, added)) {
                text += "; the dictionary suggests " + quoted_word(std::string(lead) + *better);
            } else {
                text += ", which the dictionary does not know";
            }
            out.finding(places[k].line, std::move(text));
        }
    }
}

}  // namespace

std::span<const WordEnding> category_endings(CategoryId id) {
    switch (id) {
        case CategoryId::ACTIVE_VERBS:
        case CategoryId::OBJ_VERBS:
        case CategoryId::PREP_VERBS:
            return VERB_ENDINGS;
        case CategoryId::NOUNS:
            return NOUN_ENDINGS;
        default:
            return {};
    }
}

std::string inflected_word(std::string_view word, WordEnding ending) {
    PhraseSlot slot;
    slot.assign(word);
    switch (ending) {
        case WordEnding::S:
            add_s(slot);
            break;
        case WordEnding::ED:
            add_ed(slot);
            break;
        case WordEnding::ING:
            add_ing(slot);
            break;
        case WordEnding::POSSESSIVE:
            add_possessive(slot);
            break;
    }
    return slot.text();
}


std::string quoted_word(std::string_view word) {
    return quoted_text(cp437_text_to_utf8(word));
}

std::string quoted_text(std::string_view utf8) {
    std::string text = "\"";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte == 0 || is_control_byte(byte)) {
            text += echoed_byte(byte);
        } else {
            text += c;
        }
    }
    return text + "\"";
}

WordCheckReport check_word_files(const WordCheckOptions& options) {
    WordCheckReport report;
    auto vocab = std::make_unique<Vocabulary>();
    vocabulary_init(*vocab);
    for (const CategoryId id : load_order) {
        Category& cat = category(*vocab, id);
        const std::string path = word_file_path(options.dir, cat.file.view());
        FileReport file;
        WordFileOpen opened = try_open_word_file(cat, options.dir);
        if (!opened.stream) {
            file.finding(0, "can't open: " + word_file_open_reason(opened.error));
        } else {
            ++report.files;
            WordStream stream{opened.stream.get()};
            std::vector<StoredWordPlace> places;
            cat.word_count = load_words(stream, cat, &places);
            report.words += cat.word_count;
            if (cat.word_count == 0) file.finding(0, "no words");
            const RestOfFile rest = read_rest(stream);
            check_runs(cat, places, rest.run_goes_on, file);
            check_unshowable(cat, places, file);
            check_control_bytes(cat, places, file);
            check_coding(stream, cat, places, file);
            check_rest(stream, rest, file);
            if (is_article_file(id)) check_articles(cat, places, file);
            const std::span<const WordEnding> endings = category_endings(id);
            if (options.dictionary != nullptr && !endings.empty()) {
                check_endings(cat, endings, places, *options.dictionary, options.verbose, file);
            }
        }
        std::stable_sort(file.entries.begin(), file.entries.end(),
                         [](const FileReport::Entry& a, const FileReport::Entry& b) { return a.line < b.line; });
        for (FileReport::Entry& entry : file.entries) {
            std::string line = path + ":";
            if (entry.line > 0) line += std::to_string(entry.line) + ":";
            report.lines.push_back(line + " " + entry.text);
            if (entry.finding) ++report.findings;
        }
    }
    return report;
}

std::string word_check_summary(const WordCheckReport& report) {
    return counted(report.files, "file", "files") + ", " + counted(report.words, "word", "words") + ", " +
           counted(report.findings, "finding", "findings");
}
