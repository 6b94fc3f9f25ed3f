#include "frame.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "font.h"
#include "palette.h"

namespace render {

namespace {

using machine::Cell;
using machine::TextPlane;
namespace bits = machine::attr_bits;

// What one cell puts on the screen: the glyph rows of its 8 pixels and how
// to colour them.
struct CellLook {
    const std::uint8_t* glyph;  // row y at glyph[y]
    int colour;                 // colour number 0-15
    bool reverse;
    bool underline;
    bool vertical_line;
    bool operator==(const CellLook&) const = default;
};

const std::uint8_t* blank_glyph() {
    static const std::uint8_t none[cell_height] = {};
    return none;
}

CellLook look_of(const TextPlane& t, int col, int row) {
    const Cell& c = t.at(col, row);
    CellLook look{blank_glyph(), c.attr & bits::colour, (c.attr & bits::reverse) != 0, (c.attr & bits::underline) != 0,
                  (c.attr & bits::vertical_line) != 0};
    // A full-width character is one 16 x 16 glyph across its two cells; a
    // half without its other half shows nothing.
    const machine::CellChar ch = t.character_at(col, row);
    switch (ch.part) {
    case machine::CellChar::Part::single: look.glyph = font::half_width(ch.lead); break;
    case machine::CellChar::Part::left: look.glyph = font::full_width(ch.lead, ch.trail).left; break;
    case machine::CellChar::Part::right: look.glyph = font::full_width(ch.lead, ch.trail).right; break;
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
    std::uint8_t bytes[sizeof(Run)] = {};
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

// What the graphics plane's colour numbers and the text colours look like,
// eight pixels at a time.
struct Colouring {
    std::array<Rgb, 256> palette{};
    std::array<Run, 256> graphics_runs;
    std::array<Run, 16> text_runs;

    explicit Colouring(const machine::GraphicsPlane& g) {
        if (g.is_open())
            for (int n = 0; n < 256; ++n) palette[n] = graphics_colour(n, g.colours());
        for (int n = 0; n < 256; ++n) graphics_runs[n] = run_of(&palette[n], 0);
        for (int n = 0; n < 16; ++n) {
            const Rgb c = text_colour(n);
            text_runs[n] = run_of(&c, 0);
        }
    }
};

// Each pixel is written once: in a normal cell the glyph's pixels take the
// cell's colour and the others the graphics under them; in a reversed cell
// it is the other way round. The underline is the cell's bottom pixel row,
// the vertical line its left pixel column, both part of the glyph. A
// cell row of eight pixels is picked from the two colourings at once.
inline void compose_cell_line(const Colouring& c, const std::array<Run, 256>& selects, const CellLook& look, int y,
                              const std::uint8_t* src, std::uint8_t* dst) {
    unsigned mask = look.glyph[y];
    if (look.vertical_line) mask |= 0x80;
    if (look.underline && y == cell_height - 1) mask = 0xFF;
    if (look.reverse) mask = ~mask & 0xFF;

    std::uint64_t eight;
    std::memcpy(&eight, src, sizeof eight);
    const Run* graphics = &c.graphics_runs[src[0]];
    Run mixed;
    if (eight != src[0] * 0x0101010101010101ull) {
        Rgb pixels[cell_width];
        for (int x = 0; x < cell_width; ++x) pixels[x] = c.palette[src[x]];
        mixed = run_of(pixels, 1);
        graphics = &mixed;
    }
    const Run& text = c.text_runs[look.colour];
    const Run& sel = selects[mask];
    for (int i = 0; i < 3; ++i) {
        const std::uint64_t shown = (text.w[i] & sel.w[i]) | (graphics->w[i] & ~sel.w[i]);
        std::memcpy(dst + 8 * i, &shown, sizeof shown);
    }
}

std::size_t pixel_index(int col, int row, int y) {
    return static_cast<std::size_t>((row - 1) * cell_height + y) * Frame::width + (col - 1) * cell_width;
}

// A cell's place in the composer's arrays, row by row from 0; and back.
int cell_index(int col, int row) { return (row - 1) * TextPlane::cols + col - 1; }
CellSpot cell_at(int i) { return {i % TextPlane::cols + 1, i / TextPlane::cols + 1}; }

// Recomposes one cell of frame from its look and the graphics under it.
void compose_cell(const Colouring& c, const CellLook& look, const std::uint8_t* gfx, CellSpot at, Frame& frame) {
    const std::array<Run, 256>& selects = glyph_selects();
    for (int y = 0; y < cell_height; ++y) {
        const std::size_t p = pixel_index(at.col, at.row, y);
        compose_cell_line(c, selects, look, y, gfx + p, frame.rgb.data() + p * 3);
    }
}

}  // namespace

void compose(const machine::Machine& m, Frame& frame) {
    const Colouring colouring(m.graphics);
    const std::array<Run, 256>& selects = glyph_selects();
    const std::uint8_t* gfx = m.graphics.pixels();
    std::uint8_t* out = frame.rgb.data();
    std::array<CellLook, TextPlane::cols> looks;
    for (int row = 1; row <= TextPlane::rows; ++row) {
        for (int col = 1; col <= TextPlane::cols; ++col) looks[col - 1] = look_of(m.text, col, row);
        for (int y = 0; y < cell_height; ++y) {
            const std::size_t line = pixel_index(1, row, y);
            const std::uint8_t* src = gfx + line;
            std::uint8_t* dst = out + line * 3;
            for (const CellLook& look : looks) {
                compose_cell_line(colouring, selects, look, y, src, dst);
                src += cell_width;
                dst += 3 * cell_width;
            }
        }
    }
}

// What the frame was last composed from: each cell's look and character,
// the graphics plane's pixels, and how its colours were shown.
struct FrameComposer::State {
    using Dirty = std::array<bool, cells>;

    std::array<CellLook, cells> looks{};
    std::array<Cell, cells> text{};
    std::vector<std::uint8_t> graphics = std::vector<std::uint8_t>(Frame::width * Frame::height);
    bool open = false;
    int colours = 0;
    std::uint64_t text_generation = 0, graphics_generation = 0;

    // Whether the graphics plane opened, closed or changed its colours:
    // every pixel of it may look different.
    bool colouring_changed(const machine::GraphicsPlane& g) const {
        return g.is_open() != open || g.colours() != colours;
    }

    // The whole frame composed afresh, every cell taken as changed.
    void recompose_all(const machine::Machine& m, Frame& frame, std::vector<CellSpot>& changed) {
        compose(m, frame);
        for (int row = 1; row <= TextPlane::rows; ++row)
            for (int col = 1; col <= TextPlane::cols; ++col) {
                looks[cell_index(col, row)] = look_of(m.text, col, row);
                text[cell_index(col, row)] = m.text.at(col, row);
                changed.push_back({col, row});
            }
        const machine::GraphicsPlane& g = m.graphics;
        std::memcpy(graphics.data(), g.pixels(), graphics.size());
        open = g.is_open();
        colours = g.colours();
        text_generation = m.text.generation();
        graphics_generation = g.generation();
    }

    // Marks the cells whose look changed with the text. A cell's look
    // depends on its own byte and attribute and, for the halves of a
    // full-width character, on its neighbours': where a cell changed, it
    // and the cells beside it are looked at again.
    void mark_changed_looks(const TextPlane& t, Dirty& dirty) {
        text_generation = t.generation();
        for (int row = 1; row <= TextPlane::rows; ++row)
            for (int col = 1; col <= TextPlane::cols; ++col) {
                const Cell& now = t.at(col, row);
                Cell& was = text[cell_index(col, row)];
                if (now.byte == was.byte && now.attr == was.attr && now.kind == was.kind) continue;
                was = now;
                for (int c = std::max(1, col - 1); c <= std::min(TextPlane::cols, col + 1); ++c) {
                    const int i = cell_index(c, row);
                    const CellLook look = look_of(t, c, row);
                    if (look == looks[i]) continue;
                    looks[i] = look;
                    dirty[i] = true;
                }
            }
    }

    // Marks the cells whose graphics pixels changed.
    void mark_changed_graphics(const machine::GraphicsPlane& g, Dirty& dirty) {
        graphics_generation = g.generation();
        for (int row = 1; row <= TextPlane::rows; ++row)
            for (int col = 1; col <= TextPlane::cols; ++col) {
                bool differs = false;
                for (int y = 0; y < cell_height; ++y) {
                    const std::size_t at = pixel_index(col, row, y);
                    if (std::memcmp(g.pixels() + at, graphics.data() + at, cell_width) != 0) {
                        std::memcpy(graphics.data() + at, g.pixels() + at, cell_width);
                        differs = true;
                    }
                }
                if (differs) dirty[cell_index(col, row)] = true;
            }
    }

    // Recomposes the marked cells, row by row.
    void recompose(const Dirty& dirty, const machine::GraphicsPlane& g, Frame& frame,
                   std::vector<CellSpot>& changed) const {
        std::optional<Colouring> colouring;  // made only when a cell needs it
        for (int i = 0; i < cells; ++i) {
            if (!dirty[i]) continue;
            if (!colouring) colouring.emplace(g);
            compose_cell(*colouring, looks[i], g.pixels(), cell_at(i), frame);
            changed.push_back(cell_at(i));
        }
    }
};

FrameComposer::FrameComposer() : state_(std::make_unique<State>()) {}
FrameComposer::~FrameComposer() = default;

const std::vector<CellSpot>& FrameComposer::update(const machine::Machine& m) {
    changed_.clear();
    State& s = *state_;
    if (!valid_ || s.colouring_changed(m.graphics)) {
        s.recompose_all(m, frame_, changed_);
        valid_ = true;
        return changed_;
    }
    const bool text_changed = m.text.generation() != s.text_generation;
    const bool graphics_changed = m.graphics.generation() != s.graphics_generation;
    if (!text_changed && !graphics_changed) return changed_;
    State::Dirty dirty{};
    if (text_changed) s.mark_changed_looks(m.text, dirty);
    if (graphics_changed) s.mark_changed_graphics(m.graphics, dirty);
    s.recompose(dirty, m.graphics, frame_, changed_);
    return changed_;
}

}  // namespace render
