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

constexpr int cell_width = 8;
constexpr int cell_height = 16;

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

struct FrameComposer::State {
    std::array<CellLook, cells> looks{};
    std::array<Cell, cells> text{};
    std::vector<std::uint8_t> graphics = std::vector<std::uint8_t>(Frame::width * Frame::height);
    bool open = false;
    int colours = 0;
    std::uint64_t text_generation = 0, graphics_generation = 0;
};

FrameComposer::FrameComposer() : state_(std::make_unique<State>()) {}
FrameComposer::~FrameComposer() = default;

const std::vector<CellSpot>& FrameComposer::update(const machine::Machine& m) {
    changed_.clear();
    State& s = *state_;
    const machine::GraphicsPlane& g = m.graphics;
    if (!valid_ || g.is_open() != s.open || g.colours() != s.colours) {
        compose(m, frame_);
        for (int row = 1; row <= TextPlane::rows; ++row)
            for (int col = 1; col <= TextPlane::cols; ++col) {
                s.looks[(row - 1) * TextPlane::cols + col - 1] = look_of(m.text, col, row);
                s.text[(row - 1) * TextPlane::cols + col - 1] = m.text.at(col, row);
                changed_.push_back({col, row});
            }
        std::memcpy(s.graphics.data(), g.pixels(), s.graphics.size());
        s.open = g.is_open();
        s.colours = g.colours();
        s.text_generation = m.text.generation();
        s.graphics_generation = g.generation();
        valid_ = true;
        return changed_;
    }
    if (m.text.generation() == s.text_generation && g.generation() == s.graphics_generation) return changed_;
    std::array<bool, cells> dirty{};
    if (m.text.generation() != s.text_generation) {
        s.text_generation = m.text.generation();
        // A cell's look depends on its own byte and attribute and, for the
        // halves of a full-width character, on its neighbours': where a cell
        // changed, it and the cells beside it are looked at again.
        for (int row = 1; row <= TextPlane::rows; ++row)
            for (int col = 1; col <= TextPlane::cols; ++col) {
                const int i = (row - 1) * TextPlane::cols + col - 1;
                const Cell& now = m.text.at(col, row);
                Cell& was = s.text[i];
                if (now.byte == was.byte && now.attr == was.attr && now.kind == was.kind) continue;
                was = now;
                for (int c = std::max(1, col - 1); c <= std::min(TextPlane::cols, col + 1); ++c) {
                    const int j = (row - 1) * TextPlane::cols + c - 1;
                    const CellLook look = look_of(m.text, c, row);
                    if (look == s.looks[j]) continue;
                    s.looks[j] = look;
                    dirty[j] = true;
                }
            }
    }
    if (g.generation() != s.graphics_generation) {
        s.graphics_generation = g.generation();
        for (int row = 1; row <= TextPlane::rows; ++row)
            for (int col = 1; col <= TextPlane::cols; ++col) {
                bool differs = false;
                for (int y = 0; y < cell_height; ++y) {
                    const std::size_t at = pixel_index(col, row, y);
                    if (std::memcmp(g.pixels() + at, s.graphics.data() + at, cell_width) != 0) {
                        std::memcpy(s.graphics.data() + at, g.pixels() + at, cell_width);
                        differs = true;
                    }
                }
                if (differs) dirty[(row - 1) * TextPlane::cols + col - 1] = true;
            }
    }
    const Colouring* colouring = nullptr;
    std::optional<Colouring> made;
    const std::array<Run, 256>& selects = glyph_selects();
    for (int i = 0; i < cells; ++i) {
        if (!dirty[i]) continue;
        if (!colouring) colouring = &made.emplace(g);
        const int col = i % TextPlane::cols + 1, row = i / TextPlane::cols + 1;
        for (int y = 0; y < cell_height; ++y) {
            const std::size_t at = pixel_index(col, row, y);
            compose_cell_line(*colouring, selects, s.looks[i], y, g.pixels() + at, frame_.rgb.data() + at * 3);
        }
        changed_.push_back({col, row});
    }
    return changed_;
}

}  // namespace render
