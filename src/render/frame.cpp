#include "frame.h"

#include <array>
#include <cstring>

#include "font.h"
#include "palette.h"

namespace render {

namespace {

using machine::Cell;
using machine::TextPlane;
namespace bits = machine::attr_bits;

constexpr int cell_width = 8;
constexpr int cell_height = 16;

// What one cell puts on the screen: the glyph rows of its 8 pixels and how
// to colour them.
struct CellLook {
    const std::uint8_t* glyph;  // row y at glyph[y * stride]
    int stride;
    int colour;  // colour number 0-15
    bool reverse;
    bool underline;
    bool vertical_line;
};

const std::uint8_t* blank_glyph() {
    static const std::uint8_t none[cell_height] = {};
    return none;
}

CellLook look_of(const TextPlane& t, int col, int row) {
    const Cell& c = t.at(col, row);
    CellLook look{blank_glyph(),
                  1,
                  c.attr & bits::colour,
                  (c.attr & bits::reverse) != 0,
                  (c.attr & bits::underline) != 0,
                  (c.attr & bits::vertical_line) != 0};
    // A full-width character is one 16 x 16 glyph across its two cells; a
    // half without its other half shows nothing.
    const machine::CellChar ch = t.character_at(col, row);
    switch (ch.part) {
    case machine::CellChar::Part::single: look.glyph = font::half_width(ch.lead); break;
    case machine::CellChar::Part::left:
        look.glyph = font::full_width(ch.lead, ch.trail);
        look.stride = 2;
        break;
    case machine::CellChar::Part::right:
        look.glyph = font::full_width(ch.lead, ch.trail) + 1;
        look.stride = 2;
        break;
    case machine::CellChar::Part::broken: break;
    }
    return look;
}

// Eight pixels, 3 bytes each, held in three words so that a glyph row can
// pick between two of them a word at a time.
struct Run {
    std::uint64_t w[3];
};
static_assert(sizeof(Run) == 3 * cell_width);

Run run_of(const Rgb* pixels, int step) {
    std::uint8_t bytes[sizeof(Run)];
    for (int x = 0; x < cell_width; ++x) {
        const Rgb& c = pixels[x * step];
        bytes[3 * x] = c.r;
        bytes[3 * x + 1] = c.g;
        bytes[3 * x + 2] = c.b;
    }
    Run run;
    std::memcpy(&run, bytes, sizeof run);
    return run;
}

// For each glyph row, all ones in the bytes of the pixels whose bit is set.
const std::array<Run, 256>& glyph_selects() {
    static const std::array<Run, 256> selects = [] {
        std::array<Run, 256> s{};
        const Rgb on{255, 255, 255}, off{0, 0, 0};
        for (int mask = 0; mask < 256; ++mask) {
            Rgb pixels[cell_width];
            for (int x = 0; x < cell_width; ++x) pixels[x] = mask & (0x80 >> x) ? on : off;
            s[mask] = run_of(pixels, 1);
        }
        return s;
    }();
    return selects;
}

}  // namespace

// Each pixel is written once: in a normal cell the glyph's pixels take the
// cell's colour and the others the graphics under them; in a reversed cell
// it is the other way round. The underline is the cell's bottom pixel row,
// the vertical line its left pixel column, both part of the glyph. A
// cell row of eight pixels is picked from the two colourings at once.
void compose(const machine::Machine& m, Frame& frame) {
    const machine::GraphicsPlane& g = m.graphics;
    std::array<Rgb, 256> palette{};
    if (g.is_open())
        for (int n = 0; n < 256; ++n) palette[n] = graphics_colour(n, g.colours());
    // Eight graphics pixels of each colour, and eight of each text colour.
    std::array<Run, 256> graphics_runs;
    for (int n = 0; n < 256; ++n) graphics_runs[n] = run_of(&palette[n], 0);
    std::array<Run, 16> text_runs;
    for (int n = 0; n < 16; ++n) {
        const Rgb c = text_colour(n);
        text_runs[n] = run_of(&c, 0);
    }
    const std::array<Run, 256>& selects = glyph_selects();

    const std::uint8_t* gfx = g.pixels();
    std::uint8_t* out = frame.rgb.data();
    std::array<CellLook, TextPlane::cols> looks;
    for (int row = 1; row <= TextPlane::rows; ++row) {
        for (int col = 1; col <= TextPlane::cols; ++col) looks[col - 1] = look_of(m.text, col, row);
        for (int y = 0; y < cell_height; ++y) {
            const std::size_t line = static_cast<std::size_t>((row - 1) * cell_height + y) * Frame::width;
            const std::uint8_t* src = gfx + line;
            std::uint8_t* dst = out + line * 3;
            for (const CellLook& look : looks) {
                unsigned mask = look.glyph[y * look.stride];
                if (look.vertical_line) mask |= 0x80;
                if (look.underline && y == cell_height - 1) mask = 0xFF;
                if (look.reverse) mask = ~mask & 0xFF;

                std::uint64_t eight;
                std::memcpy(&eight, src, sizeof eight);
                const Run* graphics = &graphics_runs[src[0]];
                Run mixed;
                if (eight != src[0] * 0x0101010101010101ull) {
                    Rgb pixels[cell_width];
                    for (int x = 0; x < cell_width; ++x) pixels[x] = palette[src[x]];
                    mixed = run_of(pixels, 1);
                    graphics = &mixed;
                }
                const Run& text = text_runs[look.colour];
                const Run& sel = selects[mask];
                for (int i = 0; i < 3; ++i) {
                    const std::uint64_t shown = (text.w[i] & sel.w[i]) | (graphics->w[i] & ~sel.w[i]);
                    std::memcpy(dst + 8 * i, &shown, sizeof shown);
                }

                src += cell_width;
                dst += 3 * cell_width;
            }
        }
    }
}

}  // namespace render
