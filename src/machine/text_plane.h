// The PC-98 text plane: 80 x 25 cells of one Shift JIS byte and a 16-bit
// attribute each, a text window, one cursor and the function-key label row.
#pragma once

#include <cstdint>

namespace machine {

enum class CellKind : std::uint8_t { single, lead, trail };

struct Cell {
    std::uint8_t byte = ' ';
    std::uint16_t attr = 0x0F;
    CellKind kind = CellKind::single;
};

// What one cell shows of the character it belongs to: a single-byte
// character, the left or right half of a full-width one (lead byte in the
// left cell, trail byte in the right), or nothing, when it holds half of a
// pair whose other half is not beside it.
struct CellChar {
    enum class Part : std::uint8_t { single, left, right, broken };
    Part part;
    std::uint8_t lead;   // single: the cell's byte; left, right: the lead byte
    std::uint8_t trail;  // left, right: the trail byte
};

// Inclusive, whole-screen cells counted from 1.
struct Rect {
    int left, top, right, bottom;
};

namespace attr_bits {
constexpr std::uint16_t colour = 0x000F;
constexpr std::uint16_t blink = 0x0100;
constexpr std::uint16_t reverse = 0x0200;
constexpr std::uint16_t underline = 0x0400;
constexpr std::uint16_t vertical_line = 0x0800;
}  // namespace attr_bits

class TextPlane {
public:
    static constexpr int cols = 80;
    static constexpr int rows = 25;
    static constexpr std::uint16_t normal_attr = 0x0F;
    static constexpr Rect whole_screen{1, 1, cols, rows};

    TextPlane() { reset(); }

    // Text mode 16: blank screen, whole-screen window, normal attribute, cursor home.
    void reset();

    const Cell& at(int col, int row) const { return cells_[row - 1][col - 1]; }
    // The character at a cell, its lead paired with its trail.
    CellChar character_at(int col, int row) const;

    const Rect& window() const { return window_; }
    // Ignored unless the rectangle lies on the screen the right way round.
    void set_window(int left, int top, int right, int bottom);

    // Cursor in whole-screen cells.
    int cursor_col() const { return cursor_col_; }
    int cursor_row() const { return cursor_row_; }
    void set_cursor(int col, int row);
    // 0 hidden, 1 a solid block; other shapes are shown as the normal cursor.
    int cursor_shape() const { return cursor_shape_; }
    bool cursor_visible() const { return cursor_shape_ != 0; }
    void set_cursor_shape(int shape);

    std::uint16_t attr() const { return attr_; }
    void set_attr(std::uint16_t attr) { attr_ = attr; }

    bool fkey_row_shown() const { return fkey_row_; }
    void set_fkey_row(bool shown);

    // Blanks the window in the normal attribute and homes the cursor in it.
    void clear_window();
    // Blanks every cell in the normal attribute; window and cursor stay.
    void blank_screen();

    // Attributed output: current attribute, bound by the window.
    void write_attributed(std::uint8_t byte);
    // Plain output: normal attribute, bound only by the screen.
    void write_plain(std::uint8_t byte);

    // Counts every change that can be seen, so a host knows when to redraw.
    std::uint64_t generation() const { return generation_; }

private:
    struct Stream {
        std::uint8_t pending_lead = 0;
    };
    void write(std::uint8_t byte, std::uint16_t attr, const Rect& b, Stream& s);
    void put_single(int col, int row, std::uint8_t byte, std::uint16_t attr);
    void put_pair(int col, int row, std::uint8_t lead, std::uint8_t trail, std::uint16_t attr);
    void unlink(int col, int row);
    void advance(int width, const Rect& b);
    void new_line(const Rect& b);
    void scroll_up(const Rect& b);
    void repair_row(int row);
    void blank_cell(Cell& c) { c = Cell{' ', normal_attr, CellKind::single}; }
    Cell& cell(int col, int row) { return cells_[row - 1][col - 1]; }

    Cell cells_[rows][cols];
    Rect window_ = whole_screen;
    int cursor_col_ = 1;
    int cursor_row_ = 1;
    int cursor_shape_ = 2;
    std::uint16_t attr_ = normal_attr;
    bool fkey_row_ = true;
    Stream plain_;
    Stream attributed_;
    std::uint64_t generation_ = 0;
};

}  // namespace machine
