#include "cell_view.h"

#include <cwchar>

#include "machine/sjis.h"

namespace host::terminal {

namespace {

// PC-98 colour order (blue, red, green bits) to ANSI order (red, green, blue).
constexpr std::uint8_t pc98_to_ansi[8] = {ansi::black, ansi::blue,    ansi::green,  ansi::cyan,
                                          ansi::red,   ansi::magenta, ansi::yellow, ansi::white};

// The dots are added to this as bits: dots 0x47 gives U+2847.
constexpr char32_t braille_blank = 0x2800;

bool is_marker_hue(std::uint8_t hue) { return hue == ansi::red || hue == ansi::yellow || hue == ansi::green; }

bool printable(char32_t ch) { return ch >= 0x20 && ch != 0x7F; }

}  // namespace

std::uint8_t text_ansi(int colour) { return pc98_to_ansi[colour & 7]; }

std::uint8_t graphics_ansi(int colour, int colours) {
    colour &= 15;
    // Without this case 8 & 7 would make the grey black, and so invisible on the black background.
    if (colours != 8 && colour == 8) return ansi::white;  // the grey of the 16-colour palette
    return pc98_to_ansi[colour & 7];
}

int locale_width(char32_t ch) { return ::wcwidth(static_cast<wchar_t>(ch)); }

// Each dot stands for a block of 4 x 4 pixels and is lit by a single one that is not 0. For col 3,
// row 2 the cell starts at pixel (16, 16), and k = 4, at (1, 1) of the grid, covers x and y from
// 20 to 23.
Braille braille_at(const machine::GraphicsPlane& g, int col, int row) {
    // Dot k + 1 of a braille character lies at (x, y) of its 2 x 4 grid.
    static constexpr struct { int x, y; } dot_at[8] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {0, 3}, {1, 3}};
    const int left = 8 * (col - 1);
    const int top = 16 * (row - 1);
    int count[16] = {};
    Braille b;
    for (int k = 0; k < 8; ++k) {
        bool lit = false;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const std::uint8_t p = g.pixel(left + 4 * dot_at[k].x + x, top + 4 * dot_at[k].y + y);
                if (p == 0) continue;
                lit = true;
                ++count[p & 15];
            }
        }
        if (lit) b.dots = static_cast<std::uint8_t>(b.dots | 1u << k);
    }
    // The most frequent colour, but a marker's hue before any other: the
    // markers are 5 x 5 circles in the rating colours (red, yellow, green)
    // and the frames and limit lines through their cells, cyan and magenta,
    // often outnumber them.
    const int colours = g.colours();
    // Marker hue is compared before the count: 5 red pixels win over 30 cyan ones. Between two
    // markers, or two others, the count decides, and a tie keeps the lower number, since c rises
    // and the comparison is strict.
    auto ranks_before = [&](int c, int best) {
        const bool marker = is_marker_hue(graphics_ansi(c, colours));
        const bool best_marker = best != 0 && is_marker_hue(graphics_ansi(best, colours));
        if (marker != best_marker) return marker;
        return count[c] > count[best];
    };
    for (int c = 1; c < 16; ++c)
        if (count[c] > 0 && ranks_before(c, b.colour)) b.colour = c;
    return b;
}

Braille braille_folded(const machine::GraphicsPlane& g, int col) {
    constexpr std::uint8_t left_dots = 0x47, right_dots = 0xB8;  // dots 1-3, 7 and 4-6, 8
    constexpr std::uint8_t left_bottom = 0x40, right_bottom = 0x80;
    Braille b = braille_at(g, col, 24);
    const Braille below = braille_at(g, col, 25);
    if (below.dots == 0) return b;
    // A cell has one colour, so row 25's is taken only where row 24 has no dots; otherwise its
    // dots take on row 24's.
    if (b.dots == 0) b.colour = below.colour;
    if (below.dots & left_dots) b.dots |= left_bottom;
    if (below.dots & right_dots) b.dots |= right_bottom;
    return b;
}

namespace {

// A double-byte character's two cells: wide where the terminal gives it two
// columns, placed by hand where it gives one, a question mark where none.
void compose_double(char32_t ch, std::uint8_t fg, std::uint8_t bg, const ViewOptions& options, TermCell& here,
                    TermCell& next) {
    const int width = printable(ch) ? options.width(ch) : -1;
    if (width == 2) {
        here = {ch, fg, bg, Place::wide};
        next = {U' ', fg, bg, Place::second};
    } else if (width == 1) {
        here = {ch, fg, bg, Place::placed};
        next = {U' ', fg, bg, Place::second};
    } else {
        here = {U'?', fg, bg, Place::single};
        next = {U' ', fg, bg, Place::single};
    }
}

// A blank cell shows the graphics under it as braille, where any dot is lit.
TermCell graphics_cell(const machine::Machine& m, const ViewOptions& options, int col, int row) {
    const Braille b =
        options.fold_row_25 && row == 24 ? braille_folded(m.graphics, col) : braille_at(m.graphics, col, row);
    if (!b.dots) return {};
    return {braille_blank + b.dots, graphics_ansi(b.colour, m.graphics.colours()), ansi::black, Place::single};
}

// One text cell (two for a double-byte character); returns how many.
int compose_cell(const machine::Machine& m, const ViewOptions& options, bool graphics, int col, int row,
                 CellView& out) {
    const machine::TextPlane& text = m.text;
    const machine::Cell& cell = text.at(col, row);
    const bool reverse = cell.attr & machine::attr_bits::reverse;
    const std::uint8_t colour = text_ansi(cell.attr & machine::attr_bits::colour);
    const std::uint8_t fg = reverse ? ansi::black : colour;
    const std::uint8_t bg = reverse ? colour : ansi::black;
    TermCell& here = out.at(col, row);

    const machine::CellChar pair = text.character_at(col, row);
    if (pair.part == machine::CellChar::Part::left) {
        compose_double(machine::sjis_to_codepoint(pair.lead, pair.trail), fg, bg, options, here, out.at(col + 1, row));
        return 2;
    }
    char32_t ch = pair.part == machine::CellChar::Part::single ? machine::sjis_to_codepoint(pair.lead) : U' ';
    if (!printable(ch)) ch = U' ';
    if (ch != U' ' && options.width(ch) != 1) ch = U'?';
    here = {ch, fg, bg, Place::single};
    if (ch == U' ' && !reverse && graphics) {
        const TermCell dots = graphics_cell(m, options, col, row);
        if (dots.ch != U' ') here = dots;
    }
    return 1;
}

}  // namespace

void compose(const machine::Machine& m, const ViewOptions& options, CellView& out) {
    const bool graphics = options.graphics && m.graphics.is_open();
    for (int row = 1; row <= CellView::rows; ++row)
        for (int col = 1; col <= CellView::cols;) col += compose_cell(m, options, graphics, col, row, out);
}

std::vector<std::string> plain_rows(const CellView& view) {
    std::vector<std::string> lines;
    for (int row = 1; row <= CellView::rows; ++row) {
        std::string line;
        for (int col = 1; col <= CellView::cols; ++col) {
            const TermCell& t = view.at(col, row);
            // The character in the cell before already stands for this column.
            if (t.place == Place::second) continue;
            line += machine::utf8_encode(t.ch);
            if (t.place == Place::placed) line += ' ';
        }
        // For a row of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole line is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(std::move(line));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace host::terminal
