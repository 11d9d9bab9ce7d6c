// Fuzz target: the terminal input decoder over any bytes, with the Esc delay
// passing after some of them (the first byte's bits say after which, counting
// modulo 8). Every key combination is one key or nothing: an Esc key comes
// out only when the Esc delay passes (or, of three Escs, from the third), and
// never with text after it. No key code is 0 (the lead byte of an extended
// key), mouse reports are at real cells, and what is waited for stays small.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/key_codes.h"
#include "platform/terminal_input.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "terminal input: %s\n", what);
        std::abort();
    }
}

bool is_esc(const InputEvent& e) {
    return e.kind == InputEvent::Kind::code && e.value == keys::ESC;
}

bool is_text(const InputEvent& e) {
    return e.kind == InputEvent::Kind::code && e.value >= 0x20 && e.value < 0x7F;
}

void check_events(const std::vector<InputEvent>& events, std::size_t from, uint8_t byte, bool by_byte) {
    for (std::size_t i = from; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        check(!(e.kind == InputEvent::Kind::code && e.value == keys::EXTENDED), "a key code of 0");
        if (e.kind == InputEvent::Kind::mouse)
            check(e.mouse.col >= 0 && e.mouse.row >= 0, "a mouse report off the screen");
        if (!is_esc(e)) continue;
        check(!by_byte || byte == keys::ESC, "Esc given out by a byte other than an Esc, not by the Esc delay");
        check(i + 1 == events.size() || !is_text(events[i + 1]), "Esc followed by text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const uint8_t delays = data[0];
    InputDecoder decoder;
    // Key strings of the three kinds: one control byte, 8-bit, and begun with Esc.
    terminal_input_key_strings(decoder, {{"\x1b[11~", InputEvent{InputEvent::Kind::extended, scans::F1, {}}},
                                         {"\x1bXY", InputEvent{InputEvent::Kind::extended, scans::HOME, {}}},
                                         {"\x8f" "A", InputEvent{InputEvent::Kind::extended, scans::UP, {}}},
                                         {"\n", InputEvent{InputEvent::Kind::extended, scans::DOWN, {}}}});
    std::vector<InputEvent> events;
    for (std::size_t i = 1; i < size; ++i) {
        const std::size_t before = events.size();
        terminal_input_feed(decoder, data[i], events);
        check_events(events, before, data[i], true);
        check(decoder.pending.size() <= INPUT_SEQUENCE_MAX, "an unfinished sequence kept beyond its limit");
        if ((delays >> (i % 8) & 1) != 0) {
            const std::size_t at = events.size();
            terminal_input_timeout(decoder, events);
            check_events(events, at, 0, false);
        }
        if (events.size() > 4096) events.clear();
    }
    return 0;
}
