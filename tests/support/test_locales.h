// Locales of other character sets for the tests of the terminal's output,
// made with localedef into a temporary folder (LOCPATH), so that no test needs
// root or a locale installed on the machine. Header only.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"

// The name of an ISO-8859-1 locale, usable with LOCPATH set to
// latin1_locale_path(); made once per test program.
inline constexpr const char* kLatin1Locale = "en_US.ISO-8859-1";

// Locales of multibyte sets that are not UTF-8, where a character beyond
// ASCII takes two bytes or more.
inline constexpr const char* kGb18030Locale = "zh_CN.GB18030";
inline constexpr const char* kEucJpLocale = "ja_JP.EUC-JP";

// The folder holding the locale `name`, made from the locale source `input`
// and the character map `charmap`, once per test program; "" when localedef
// failed.
inline std::string made_locale_path(const std::string& name, const std::string& input, const std::string& charmap) {
    static std::map<std::string, std::unique_ptr<TempDir>> made;
    auto [at, fresh] = made.try_emplace(name);
    if (fresh) {
        auto dir = std::make_unique<TempDir>();
        const std::string command = "localedef -i " + input + " -f " + charmap + " '" +
                                    (dir->path / name).string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) at->second = std::move(dir);
    }
    return at->second ? at->second->path.string() : std::string();
}

// The folder holding the ISO-8859-1 locale; "" when localedef failed.
inline std::string latin1_locale_path() {
    return made_locale_path(kLatin1Locale, "en_US", "ISO-8859-1");
}
inline std::string gb18030_locale_path() {
    return made_locale_path(kGb18030Locale, "zh_CN", "GB18030");
}
inline std::string euc_jp_locale_path() {
    return made_locale_path(kEucJpLocale, "ja_JP", "EUC-JP");
}

// The user's locale for the lifetime of the object: LANG set (LC_ALL and
// LC_CTYPE unset, LOCPATH as given or unset), the environment put back after.
class ScopedLocaleEnvironment {
  public:
    ScopedLocaleEnvironment(const std::string& lang, const std::string& locpath) {
        for (const char* name : {"LANG", "LC_ALL", "LC_CTYPE", "LOCPATH"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        ::setenv("LANG", lang.c_str(), 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_CTYPE");
        if (locpath.empty())
            ::unsetenv("LOCPATH");
        else
            ::setenv("LOCPATH", locpath.c_str(), 1);
    }
    ~ScopedLocaleEnvironment() {
        for (const Saved& s : saved_) {
            if (s.set)
                ::setenv(s.name, s.value.c_str(), 1);
            else
                ::unsetenv(s.name);
        }
    }
    ScopedLocaleEnvironment(const ScopedLocaleEnvironment&) = delete;
    ScopedLocaleEnvironment& operator=(const ScopedLocaleEnvironment&) = delete;

  private:
    struct Saved {
        const char* name;
        bool set;
        std::string value;
    };
    std::vector<Saved> saved_;
};
