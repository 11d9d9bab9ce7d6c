// Fuzz target: what the words of a word file become on their way out, over
// any bytes. The bytes are loaded as a word file and are every word file of a
// scratch folder: no saved line, no line of the batch mode and no message
// that echoes a word as an option's value or a name holds a control byte but
// the line end, each is UTF-8, and the screen of the words, presented to an
// xterm and replayed into the terminal model, holds nothing the model does
// not understand.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/cp437.h"
#include "base/echoed_text.h"
#include "platform/terminal_present.h"
#include "platform/terminal_terminfo.h"
#include "screens/poem_file.h"
#include "shell/batch_mode.h"
#include "shell/program_options.h"
#include "support/byte_stream.h"
#include "support/file_bytes.h"
#include "support/terminal_model.h"
#include "support/utf8_text.h"
#include "vocab/word_file_reader.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "word output: %s\n", what);
        std::abort();
    }
}

std::vector<std::string> load(std::string_view bytes) {
    Category category;
    if (bytes.empty()) return {};
    check(read_byte_stream(bytes, [&](std::FILE* file) { load_word_file(file, category); }), "fmemopen failed");
    return category.words.to_vector();
}

// No control byte but the line end, and well-formed UTF-8.
void check_clean(std::string_view text, const char* what) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
            std::fprintf(stderr, "word output: %s holds the control byte 0x%02x\n", what, byte);
            std::abort();
        }
    }
    check(utf8_valid(text), what);
}

// A scratch folder of its own for the batch mode's word files, removed at
// the end.
const std::filesystem::path& batch_folder() {
    static const std::filesystem::path dir = [] {
        std::string name = (std::filesystem::temp_directory_path() / "versifier-words-fuzz-XXXXXX").string();
        check(mkdtemp(name.data()) != nullptr, "mkdtemp failed");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(batch_folder(), ec);
        });
        return std::filesystem::path(name);
    }();
    return dir;
}

// What a stream received, and the stream closed.
std::string contents_of(std::FILE* stream) {
    std::fflush(stream);
    std::rewind(stream);
    std::string out;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) out.push_back(static_cast<char>(c));
    std::fclose(stream);
    return out;
}

void check_batch_output(std::string_view bytes) {
    const std::filesystem::path& dir = batch_folder();
    for (int i = 0; i < CATEGORY_COUNT; ++i)
        write_file_bytes(dir / category_default_file(static_cast<CategoryId>(i)), bytes);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    check(out != nullptr && err != nullptr, "tmpfile failed");
    batch_main({.lines = 20, .seed = 1, .word_folder = dir.string()}, out, err);
    check_clean(contents_of(out), "the batch mode's output");
    check_clean(contents_of(err), "the batch mode's messages");
}

// The messages of the command line that echo a word as a value or a name.
void check_messages(const std::string& word) {
    const std::string as_option = "--" + word;
    const std::vector<std::vector<std::string_view>> lines = {
        {"--print", word},      {"--print", "1", "--seed", word},
        {"--rhyme", word},      {"--syllables", word},
        {"--form", word},       {"--metre", word},
        {"--words", word},      {as_option},
        {"--print", "1", word},
    };
    for (const std::vector<std::string_view>& args : lines) {
        std::string problem;
        if (!parse_command_line(args, problem)) check_clean(problem, "a message of the command line");
    }
    check_clean(echoed_value(word, true) + echoed_value(word, false) + echoed_name(word), "an echoed word");
}

// The words on a screen of 25 rows of 80 cells, as an xterm is sent it.
void check_terminal_output(const std::vector<std::string>& words) {
    static const TerminalCaps caps = [] {
        TerminalCaps xterm;
        int colours = 0;
        check(terminal_caps_lookup("xterm-256color", xterm, colours),
              "no xterm-256color in the terminal database");
        terminal_caps_detect_ecma48(xterm, std::min(colours, 16));
        return xterm;
    }();
    constexpr int kRows = 25;
    constexpr int kCols = 80;
    std::vector<uint8_t> cells(static_cast<std::size_t>(kRows * kCols * 2), 0);
    std::size_t at = 0;
    for (const std::string& word : words) {
        for (char c : word + " ") {
            if (at + 1 >= cells.size()) break;
            cells[at] = static_cast<uint8_t>(c);
            cells[at + 1] = 0x07;
            at += 2;
        }
    }
    for (std::size_t k = at; k < cells.size(); k += 2) cells[k] = ' ', cells[k + 1] = 0x07;
    FrameState state;
    FrameInput in;
    in.cells = cells;
    TerminalModel model(kRows, kCols);
    model.feed(terminal_present_frame(state, in, caps));
    check(model.unparsed() == 0, "the terminal output holds what the terminal model does not understand");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> words = load(bytes);
    for (const std::string& word : words) {
        LinePieces pieces{};
        pieces[0] = word;
        check_clean(saved_line_text(pieces, 1), "a saved line");
        check_messages(word);
    }
    check_batch_output(bytes);
    check_terminal_output(words);
    return 0;
}
