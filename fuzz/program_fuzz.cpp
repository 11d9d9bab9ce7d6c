// Fuzz target: the whole interactive program on the in-memory back end, the
// input driving it. The first byte sets up the simulated adapter and says how
// many options follow (bits 0-1 the start mode 3, 2, 7 or 0; bit 2 no EGA;
// bit 3 a multitasking host; bits 4-5 the option count; bit 6 the mouse), each
// option up to a line feed; every byte after them is a keystroke (and so also
// the text of the line inputs). With the mouse on, a byte 0xFF and three more
// are a mouse event instead: the action (the low seven bits modulo 5: press,
// release, double click, wheel up, wheel down; bit 7 typed ahead), the column
// and the row (0-based; off the screen it is dropped). The program must not
// crash, leak or write past the screen, the window stack must be whole at
// every key read, and every run must end.
//
// The program only ever writes its output file, under a name typed at "Out
// file": it runs in a scratch directory of its own, and the harness never
// passes a '/' key, so no name can point outside that directory; the
// directory is put back as it was after every run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "support/program_harness.h"

namespace {

// With the mouse on, this byte and the three after it are a mouse event.
constexpr uint8_t kMouseLead = 0xFF;

const std::filesystem::path& scratch_directory() {
    static const std::filesystem::path dir = [] {
        std::string name = (std::filesystem::temp_directory_path() / "versifier-fuzz-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        const std::filesystem::path made(name);
        write_harness_vocabulary(made);
        // Removed when the fuzzer ends normally.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch_directory(), ec);
        });
        return made;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = scratch_directory();
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    HarnessMachine machine;
    std::vector<std::string_view> args;
    bool mouse = false;
    if (!bytes.empty()) {
        const auto setup = static_cast<uint8_t>(bytes.front());
        bytes.remove_prefix(1);
        static constexpr int16_t kModes[] = {3, 2, 7, 0};
        machine.start_mode = kModes[setup & 3];
        machine.has_ega = (setup & 4) == 0;
        machine.multitasking_host = (setup & 8) != 0;
        mouse = (setup & 0x40) != 0;
        for (int n = (setup >> 4) & 3; n > 0 && !bytes.empty(); --n) {
            const std::size_t end = std::min(bytes.find('\n'), bytes.size());
            args.push_back(bytes.substr(0, end));
            bytes.remove_prefix(std::min(end + 1, bytes.size()));
        }
    }
    std::vector<ScriptedKey> keys;
    keys.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto byte = static_cast<uint8_t>(bytes.front());
        bytes.remove_prefix(1);
        if (!mouse || byte != kMouseLead || bytes.size() < 3) {
            keys.push_back(ScriptedKey{byte, false});
            continue;
        }
        static constexpr MouseAction kActions[] = {MouseAction::press, MouseAction::release,
                                                   MouseAction::double_click, MouseAction::wheel_up,
                                                   MouseAction::wheel_down};
        const auto how = static_cast<uint8_t>(bytes[0]);
        const MouseEvent event{kActions[(how & 0x7F) % std::size(kActions)], static_cast<uint8_t>(bytes[1]),
                               static_cast<uint8_t>(bytes[2])};
        keys.push_back(ScriptedKey{0, (how & 0x80) != 0, event});
        bytes.remove_prefix(3);
    }

    // In the scratch directory for the run only: the fuzzer itself reads and
    // writes its corpus by paths relative to where it was started.
    const std::filesystem::path started_in = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const HarnessRun run = run_program_on_keys(args, keys, machine);
    std::filesystem::current_path(started_in);
    reset_workspace(dir);
    if (!run.problem.empty()) {
        std::fprintf(stderr, "program: %s\n", run.problem.c_str());
        std::abort();
    }
    return 0;
}
