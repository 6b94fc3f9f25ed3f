// What the terminal shows of the machine's screen: one terminal cell for each
// of the 80 x 25 text cells, in the terminal's eight ANSI colours. Text cells
// hold their character; a blank cell shows the graphics plane under it as a
// braille character, 2 x 4 dots for its 8 x 16 pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace host::terminal {

// ANSI colour numbers, as the terminal's setaf/setab take them.
namespace ansi {
constexpr std::uint8_t black = 0, red = 1, green = 2, yellow = 3, blue = 4, magenta = 5, cyan = 6, white = 7;
}

// A text colour number (0-15; 8-15 show as 0-7) as an ANSI colour.
std::uint8_t text_ansi(int colour);
// A graphics colour number as an ANSI colour: with 16 colours the hue of
// the palette entry (the bright ones as their plain hue, grey as white),
// with 8 colours n mod 8.
std::uint8_t graphics_ansi(int colour, int colours);

// How a character is put on the terminal.
enum class Place : std::uint8_t {
    single,  // one column, written by curses
    wide,    // two columns, written by curses; the next cell is its second half
    placed,  // takes two text cells, but terminals differ on its width (East
             // Asian "ambiguous", such as the plus-minus sign): both columns are
             // written blank and the character is then put at this column
             // directly, so that whatever its width the next cell stays put
    second,  // the second column of a wide or placed character
};

struct TermCell {
    char32_t ch = U' ';
    std::uint8_t fg = ansi::white;
    std::uint8_t bg = ansi::black;
    Place place = Place::single;
    bool operator==(const TermCell&) const = default;
};

// The columns a terminal gives a character (wcwidth; -1 for none).
using WidthFn = int (*)(char32_t);
int locale_width(char32_t ch);

struct ViewOptions {
    bool graphics = true;  // show the graphics plane through blank cells
    WidthFn width = locale_width;
    // A terminal of 24 rows: what row 25's graphics hold (the help panel's
    // bottom edge) is drawn in the lowest dots of row 24, where they are
    // blank cells, so that it is not lost. The program writes no text there.
    bool fold_row_25 = false;
};

class CellView {
public:
    static constexpr int cols = machine::TextPlane::cols;
    static constexpr int rows = machine::TextPlane::rows;

    // Cells from 1, as on the machine.
    const TermCell& at(int col, int row) const { return cells_[static_cast<std::size_t>((row - 1) * cols + col - 1)]; }
    TermCell& at(int col, int row) { return cells_[static_cast<std::size_t>((row - 1) * cols + col - 1)]; }

    bool operator==(const CellView&) const = default;

private:
    std::array<TermCell, static_cast<std::size_t>(cols) * rows> cells_{};
};

// The braille dots of one text cell's pixels: bit k is braille dot k + 1.
struct Braille {
    std::uint8_t dots = 0;
    int colour = 0;  // the most frequent colour among the lit pixels, a
                     // marker's colour (red, yellow, green) before others
};
Braille braille_at(const machine::GraphicsPlane& g, int col, int row);
// The dots of row 24's cell with row 25's below them folded into its
// lowest dots: a dot column lit anywhere in row 25 lights its bottom dot.
Braille braille_folded(const machine::GraphicsPlane& g, int col);

// Builds the whole view of the machine's screen.
void compose(const machine::Machine& m, const ViewOptions& options, CellView& out);

// The view as plain text, for what stays on the terminal after the run: one
// line a row, trailing blanks trimmed, the blank rows after the last
// written one left out. A placed character is followed by a blank, so the
// columns stay right where the terminal shows it one column wide.
std::vector<std::string> plain_rows(const CellView& view);

}  // namespace host::terminal
