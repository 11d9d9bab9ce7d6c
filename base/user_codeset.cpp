#include "base/user_codeset.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>

namespace {

// The locale the environment names for the character type: LC_ALL, else
// LC_CTYPE, else LANG.
std::string_view named_locale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

}  // namespace

std::string user_codeset() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    std::string codeset = "ANSI_X3.4-1968";
    if (std::setlocale(LC_ALL, "") != nullptr) {
        codeset = nl_langinfo(CODESET);
    } else {
        // A locale named but not installed: its name still says whether the
        // terminal speaks UTF-8.
        std::string name;
        for (const char c : named_locale())
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name.find("UTF-8") != std::string::npos || name.find("UTF8") != std::string::npos)
            codeset = "UTF-8";
    }
    std::setlocale(LC_ALL, saved.c_str());
    return codeset;
}

bool codeset_is_utf8(std::string_view codeset) {
    std::string name;
    for (const char c : codeset)
        if (c != '-' && c != '_') name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == "UTF8";
}
