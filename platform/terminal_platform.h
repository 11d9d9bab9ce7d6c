// Terminal back end over the terminal database (setupterm and the capability
// look-ups only): the cell memory is presented at the
// terminal's top-left (every byte as its code page 437 glyph, the attributes as
// colours), the hardware cursor is the terminal's cursor, and keys are decoded
// into key codes and scan codes. The terminal is brought up to date only when
// the program is about to wait for a key, and then only where cells changed.
//
// The library is used for the terminal database only; the terminal modes are
// set, the signals handled, the keys read (terminal_input.h decodes them) and
// the picture written by the back end itself: terminal_present.h
// computes the bytes of each frame, and terminal_signals.h writes them with
// the signals that end the program and SIGTSTP held back, so that none lands
// inside an unfinished escape sequence (a stop from the background, which is
// never held, is followed by a cancel of the sequence it cut short).
//
// The terminal runs on the alternate screen where it has one and is given
// back (modes, cursor, normal screen; without an alternate screen the cursor
// below the last picture) by terminal_platform_close, by the Platform's destructor, at
// exit, and on every signal whose default action ends or stops the program
// (terminal_signals.cpp has the table). A signal the program was started to
// ignore (SIGHUP under nohup) stays ignored.
//
// The rooms: terminal_platform.cpp opens, presents and closes;
// terminal_keyboard.cpp reads keys and mouse reports; terminal_signals.cpp
// holds the signals and the emergency restore.
//
// Mouse reports, once platform_mouse_enable turns them on, are asked for with
// the terminal's own sequences (press, release and wheel, SGR encoding) and
// decoded by the back end (terminal_input.h); they are turned off wherever the
// terminal is given back (a stop included) and on again on continuing.
#pragma once

#include <termios.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal_input.h"
#include "platform/terminal_mapping.h"
#include "platform/terminal_present.h"
#include "platform/terminal_signals.h"

// The largest number of rows or columns a terminal may have: positions on the
// screen are 16-bit numbers.
inline constexpr int TERMINAL_SIZE_MAX = 32767;

// The quiet time after which the next bytes read begin a new batch of keys.
inline constexpr int64_t TERMINAL_BATCH_GAP_MS = INPUT_ESC_DELAY_MS;

struct Platform {
    std::vector<uint8_t> cells = std::vector<uint8_t>(PLATFORM_CELL_BYTES);
    // What the terminal shows, and what it can do.
    FrameState frame;
    TerminalCaps caps;
    int terminal_lines = -1;  // the terminal's size at the last presentation
    int terminal_cols = -1;
    DisplaySize display;  // the terminal's size when it was taken over

    int16_t rows = 25;
    int16_t cols = 80;
    int16_t mode = 3;
    CursorState cursor;

    uint8_t cga_mode_select = 0x29;  // the BIOS value for 80-column colour text
    bool cga_retrace = false;

    // Bytes of keys already decoded but not yet handed out (a scan code after
    // its 0, or a key found by platform_key_waiting); PLATFORM_INPUT_MOUSE
    // stands for the next of pending_mouse, so that keys and mouse events are
    // handed out in the order they came.
    std::deque<int> pending_keys;
    std::deque<MouseEvent> pending_mouse;
    // What the terminal sent that is not yet a whole key.
    InputDecoder decoder;
    bool input_ended = false;
    // The bell rings at most once for each batch of keys: bytes that follow
    // each other within TERMINAL_BATCH_GAP_MS (a paste, a key held down fast).
    bool bell_rung = false;
    int64_t input_at_ms = -TERMINAL_BATCH_GAP_MS;  // when bytes last came

    // The mouse: whether the terminal can report it, whether reports are on
    // (platform_mouse_enable), and the presses seen, for double clicks.
    bool mouse_capable = false;
    bool mouse_reporting = false;
    ClickHistory clicks;

    ColourDepth depth = ColourDepth::none;
    termios shell_modes{};  // the terminal modes before the program took the terminal
    bool open = false;
    bool alternate_screen = false;  // the terminal has one (smcup): the picture goes with it at the close
    int out_fd = -1;  // where frames are written
    std::vector<HandledSignal> signals;  // terminal_signals.cpp holds the table

    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
};

// Takes over the terminal on standard input and output. Null, with the reason
// in `error` (for example "standard output is not a terminal"), when either is
// not a terminal or the terminal type cannot be used; the terminal is then left
// as it was.
std::unique_ptr<Platform> terminal_platform_open(std::string* error);

// Gives the terminal back as it was before terminal_platform_open (leaving the
// alternate screen). Does nothing the second time.
void terminal_platform_close(Platform& p);

// Brings the terminal up to date with the cell memory and the cursor now;
// platform_key_read and platform_key_waiting do this before they look for keys.
void terminal_platform_present(Platform& p);
