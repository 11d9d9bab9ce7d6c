/*
 * Answers spelling questions through Hunspell, or refuses every load with a message in a build
 * without it. A load derives the .aff path from the .dic path, tests both files, and only then
 * builds the object that owns the Hunspell instance.
 */
#include "vocab/spell_dictionary.h"

#ifdef VERSIFIER_HAVE_HUNSPELL

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <hunspell.hxx>

#include "base/c_file.h"

namespace {

class HunspellDictionary final : public SpellDictionary {
  public:
    // Hunspell takes the affix file first; both parameters are strings, so swapped paths would
    // still compile.
    HunspellDictionary(const std::string& aff, const std::string& dic) : hunspell_(aff.c_str(), dic.c_str()) {}

    bool knows(std::string_view word) override { return hunspell_.spell(std::string(word)); }
    std::vector<std::string> stems(std::string_view word) override { return hunspell_.stem(std::string(word)); }
    std::vector<std::string> suggestions(std::string_view word) override {
        return hunspell_.suggest(std::string(word));
    }

  private:
    Hunspell hunspell_;
};

constexpr std::string_view DIC_ENDING = ".dic";

// Empty when `path` names a readable regular file, else why not. (Hunspell
// itself loads nothing from a file it cannot read, without saying so.)
std::string readable_file_problem(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);
    // Needed before the open, since on Linux fopen in read mode succeeds on a folder.
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    if (!CFile(std::fopen(path.c_str(), "r"))) return std::strerror(errno);
    return {};
}

}  // namespace

bool spell_dictionary_built_in() {
    return true;
}

std::unique_ptr<SpellDictionary> load_spell_dictionary(std::string_view dic_path, std::string& error) {
    // A bare ".dic" is refused too, as it has no name before the ending.
    if (!dic_path.ends_with(DIC_ENDING) || dic_path.size() == DIC_ENDING.size()) {
        error = std::string(dic_path) + ": not a .dic file";
        return nullptr;
    }
    const std::string dic(dic_path);
    const std::string aff = dic.substr(0, dic.size() - DIC_ENDING.size()) + ".aff";
    // With both files missing, the message names the .dic file; `error` is left untouched on
    // success.
    for (const std::string& file : {dic, aff}) {
        const std::string problem = readable_file_problem(file);
        if (!problem.empty()) {
            error = file + ": " + problem;
            return nullptr;
        }
    }
    return std::make_unique<HunspellDictionary>(aff, dic);
}

#else

bool spell_dictionary_built_in() {
    return false;
}

std::unique_ptr<SpellDictionary> load_spell_dictionary(std::string_view, std::string& error) {
    error = "the dictionary check is not built in";
    return nullptr;
}

#endif
