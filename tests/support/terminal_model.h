// A small model of an ECMA-48 terminal of the xterm, vt100 and PC-console
// families: enough of what xterm, screen, tmux, the linux console and ANSI
// consoles understand for the output of a full-screen program (printing with
// automatic margins, the late wrap or the immediate one, cursor addressing and
// motion, erasing with the background colour, repeat, insert and delete of
// characters and lines, insert mode, scrolling regions, SGR, cursor visibility
// and the block cursor, and the character sets: UTF-8, ISO-8859-1 or ASCII
// text, the DEC line-drawing set through G0/G1 and SO/SI, and the PC font of
// SGR 11 (a byte above 127 is its code page 437 glyph) and SGR 12 (so is a
// byte below 128, as the glyph 128 above it)). Modes, window operations and OSC strings change no cell and
// are skipped; a sequence or byte the model does not know is counted in
// unparsed().
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ModelAttr {
    int fg = -1;  // -1 the terminal's default colour, else 0-255
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const ModelAttr&) const = default;
};

struct ModelCell {
    std::string glyph = " ";  // UTF-8
    ModelAttr attr;
    bool operator==(const ModelCell&) const = default;
};

using ModelGrid = std::vector<std::vector<ModelCell>>;

// How the modelled terminal reads text bytes outside the PC font, and how it
// wraps.
enum class ModelText { utf8, latin1, ascii };
struct ModelOptions {
    ModelText text = ModelText::utf8;
    bool auto_margin = true;        // writing the last column wraps (terminfo am)
    bool late_wrap = true;          // ... only at the next character (xenl)
    bool form_feed_clears = false;  // ^L clears the screen (the Sun console) instead of a line feed
};

class TerminalModel {
  public:
    TerminalModel(int rows, int cols, ModelOptions options = {});

    ModelGrid grid;
    // Cells written since the last mark.
    std::vector<std::vector<bool>> written;

    void mark();
    void feed(std::string_view bytes);
    // Changes the size as a terminal does when its window changes: cells that
    // still fit stay, new ones are blank.
    void resize(int rows, int cols);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }
    bool cursor_visible() const { return cursor_visible_; }
    bool cursor_block() const { return cursor_block_; }
    bool alternate_screen() const { return alternate_; }
    const ModelAttr& pen() const { return attr_; }
    bool auto_margin() const { return auto_margin_; }
    bool insert_mode() const { return insert_mode_; }
    // The alternate (line-drawing or PC) character set is in use for text.
    bool alternate_set() const;
    // Sequences and bytes not understood so far, and the first few of them
    // (controls shown as ^X).
    int unparsed() const { return unparsed_; }
    const std::vector<std::string>& unparsed_examples() const { return unparsed_examples_; }
    // True between sequences: no escape sequence or UTF-8 character is
    // half-received.
    bool in_ground_state() const { return state_ == State::ground && utf8_left_ == 0; }

    std::string row_text(int r) const;
    std::string text() const;

  private:
    enum class State { ground, escape, designate, escape_hash, csi, osc, osc_escape };
    enum class Charset { ascii, graphics };
    State state_ = State::ground;
    ModelOptions options_;
    char designating_ = '(';  // the intermediate of the designation being read
    Charset g0_ = Charset::ascii;
    Charset g1_ = Charset::ascii;
    bool shifted_out_ = false;  // SO: G1 in use
    int pc_font_ = 10;          // SGR 11 and 12: the PC font (10: the normal character set)
    int unparsed_ = 0;
    std::vector<std::string> unparsed_examples_;
    int rows_;
    int cols_;
    std::string params_;
    std::string utf8_;
    int utf8_left_ = 0;
    int row_ = 0;
    int col_ = 0;
    bool wrap_pending_ = false;
    bool insert_mode_ = false;
    bool auto_margin_ = true;
    bool cursor_visible_ = true;
    bool cursor_block_ = false;
    bool alternate_ = false;
    int top_ = 0;
    int bottom_;
    int saved_row_ = 0;
    int saved_col_ = 0;
    ModelAttr attr_;
    std::string last_glyph_ = " ";

    ModelCell blank() const;
    void clamp();
    void scroll_up(int top, int bottom, int n);
    void scroll_down(int top, int bottom, int n);
    void line_feed();
    void put(const std::string& glyph);
    void erase(int r, int from, int to);
    std::vector<int> numbers() const;
    void sgr(const std::vector<int>& v);
    void private_mode(const std::vector<int>& v, bool set);
    void csi(char final);
    void cursor_shape(const std::vector<int>& v);
    void not_understood(std::string what);
    void print(unsigned char b);
    void print_high(unsigned char b);
    void control(unsigned char b);
    void escape(unsigned char b);
    void designate(unsigned char b);
    void step(unsigned char b);
};
