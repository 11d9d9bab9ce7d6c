// A small model of a terminal of the xterm family: enough of what xterm,
// screen and tmux understand for the output of a full-screen program (printing
// with auto-margins, cursor addressing and motion, erasing with the background
// colour, repeat, insert and delete of characters and lines, scrolling regions,
// SGR, cursor visibility and the block cursor). Everything else (modes,
// charsets, window operations, OSC) changes no cell and is skipped.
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

class TerminalModel {
  public:
    TerminalModel(int rows, int cols);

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
    // True between sequences: no escape sequence or UTF-8 character is
    // half-received.
    bool in_ground_state() const { return state_ == State::ground && utf8_left_ == 0; }

    std::string row_text(int r) const;
    std::string text() const;

  private:
    enum class State { ground, escape, escape_skip, csi, osc, osc_escape };
    State state_ = State::ground;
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
    void step(unsigned char b);
};
