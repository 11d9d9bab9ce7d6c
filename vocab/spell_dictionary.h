// The spelling dictionary that the word check asks about word forms: Hunspell
// when the build has it, or anything else that answers the same three
// questions (the tests use a small list).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SpellDictionary {
  public:
    virtual ~SpellDictionary() = default;
    // Whether the word is spelt right.
    virtual bool knows(std::string_view word) = 0;
    // The dictionary words that `word` is a form of ("cried": "cry").
    virtual std::vector<std::string> stems(std::string_view word) = 0;
    // Right spellings near `word`, best first.
    virtual std::vector<std::string> suggestions(std::string_view word) = 0;
};

// The system's American English dictionary (its .aff beside it).
inline constexpr std::string_view DEFAULT_DICTIONARY = "/usr/share/hunspell/en_US.dic";

// Whether this build can load a dictionary (it was built with Hunspell).
bool spell_dictionary_built_in();

// Loads the Hunspell dictionary `dic_path` (a ".dic" file) with the ".aff"
// file of the same name beside it. Nothing, with the reason in `error`, when
// either cannot be read or the dictionary check is not built in.
std::unique_ptr<SpellDictionary> load_spell_dictionary(std::string_view dic_path, std::string& error);
