// The phoneme source backed by espeak-ng's library, when the build has it:
// each word's phonemes as the library's English letter rules and dictionary
// give them for the word as spelt, so that a form the program's endings make
// wrongly ("stoped") is pronounced as written.
#include "vocab/pronunciation.h"

#ifdef VERSIFIER_HAVE_ESPEAK

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <array>
#include <optional>
#include <string>

#include "base/cp437.h"

namespace {

// The library keeps one state for the whole process. It is never ended:
// espeak_Terminate of version 1.51 waits forever once phonemes have been
// asked for. Nor is it started again once it has started: started again on
// other data it keeps parts of the old voice and writes its complaints to
// standard error. So the library, once started, stays as it is until the
// program ends, and a later source on the same data takes it as it is. Until
// it has started, each load tries again. One source at a time may use it.
struct LibraryState {
    bool in_use = false;
    std::optional<std::string> started_on;  // the data folder it started on
};
LibraryState library;

constexpr const char* VOICE = "en-us";
// Asked for between phoneme names in the library's answer; no English phoneme
// name holds it. Words are separated by blanks.
constexpr char NAME_SEPARATOR = '|';
constexpr int PHONEME_MODE_ASCII_SEPARATED = NAME_SEPARATOR << 8;

std::string status_message(espeak_ng_STATUS status) {
    std::array<char, 256> text{};
    espeak_ng_GetStatusCodeMessage(status, text.data(), text.size());
    text.back() = '\0';
    return text.data();
}

// A name without the pause marks the library puts in front of it ("_:k" after
// a quote).
std::string_view without_pauses(std::string_view name) {
    while (!name.empty() && name.front() == '_') {
        name.remove_prefix(1);
        if (!name.empty() && (name.front() == ':' || name.front() == '!')) name.remove_prefix(1);
    }
    return name;
}

// Appends the names of one answer of the library to `out`, one blank between
// names, whatever separated them.
void append_names(std::string& out, std::string_view answer) {
    std::size_t at = 0;
    while (at <= answer.size()) {
        std::size_t end = answer.find_first_of(" |", at);
        if (end == std::string_view::npos) end = answer.size();
        const std::string_view name = without_pauses(answer.substr(at, end - at));
        if (!name.empty()) {
            if (!out.empty()) out += ' ';
            out += name;
        }
        at = end + 1;
    }
}

class EspeakPhonemes final : public PhonemeSource {
  public:
    EspeakPhonemes() { library.in_use = true; }
    ~EspeakPhonemes() override { library.in_use = false; }
    EspeakPhonemes(const EspeakPhonemes&) = delete;
    EspeakPhonemes& operator=(const EspeakPhonemes&) = delete;

    std::optional<std::string> phonemes(std::string_view word) override {
        const std::string text = cp437_to_utf8(word);
        const void* rest = text.c_str();
        std::string out;
        // The library answers a clause at a time and moves `rest` on, to
        // nothing at the end; each answer takes at least one character.
        for (std::size_t answers = 0; rest != nullptr && answers <= text.size(); ++answers) {
            const char* answer = espeak_TextToPhonemes(&rest, espeakCHARS_UTF8, PHONEME_MODE_ASCII_SEPARATED);
            if (answer != nullptr) append_names(out, answer);
        }
        return out;
    }
};

PhonemeLoad failure(PhonemeLoadProblem problem, std::string message) {
    return {nullptr, problem, std::move(message)};
}

// Starts the library on `folder` (empty for its own data) with its American
// English voice; empty when it started, else why not.
PhonemeLoad start_library(const std::string& folder) {
    espeak_ng_InitializePath(folder.empty() ? nullptr : folder.c_str());
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status == ENS_OK) status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);  // no sound
    if (status != ENS_OK) {
        return failure(PhonemeLoadProblem::LIBRARY_FAILED, "cannot start espeak-ng: " + status_message(status));
    }
    status = espeak_ng_SetVoiceByName(VOICE);
    if (status != ENS_OK) {
        return failure(PhonemeLoadProblem::NO_VOICE,
                       std::string("espeak-ng has no voice ") + VOICE + ": " + status_message(status));
    }
    library.started_on = folder;
    return {};
}

}  // namespace

bool espeak_built_in() {
    return true;
}

std::string espeak_version() {
    const char* version = espeak_Info(nullptr);
    return version != nullptr ? version : "";
}

PhonemeLoad load_espeak_phonemes(std::string_view data_folder) {
    if (library.in_use) return failure(PhonemeLoadProblem::IN_USE, "espeak-ng is already in use");
    const std::string folder(data_folder);
    if (!library.started_on) {
        PhonemeLoad started = start_library(folder);
        if (started.problem != PhonemeLoadProblem::NONE) return started;
    } else if (*library.started_on != folder) {
        return failure(PhonemeLoadProblem::OTHER_DATA, "espeak-ng was started on other data");
    }
    return {std::make_unique<EspeakPhonemes>(), PhonemeLoadProblem::NONE, {}};
}

#else

bool espeak_built_in() {
    return false;
}

std::string espeak_version() {
    return {};
}

PhonemeLoad load_espeak_phonemes(std::string_view) {
    return {nullptr, PhonemeLoadProblem::NOT_BUILT_IN, "rhymes and syllables are not built in (no espeak-ng)"};
}

#endif
