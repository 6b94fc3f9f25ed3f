// How a GIF frame is coded as small as it comes. giflib codes the pixels;
// what is chosen here is what it codes: the global palette or a table of the
// frame's own colours (a smaller table codes each pixel in fewer bits, and
// costs three bytes an entry), and, for each pixel that the frame before
// shows already, its colour or the transparent index, whichever makes the
// longer runs. Each way is coded (at scale 1) and the smallest kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/palette.h"

namespace host::replay {

struct PixelRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// What a frame shows: a rectangle of the picture, row by row, each pixel's
// colour (an index into the palette) and whether the frame before shows it
// already.
struct GifFrame {
    PixelRect rect;
    std::vector<std::uint8_t> colour;
    std::vector<std::uint8_t> shown;  // nonzero: that colour is there already
};

// A frame's pixels as they are written.
struct GifCoding {
    static constexpr int opaque = -1;  // no transparent index

    std::vector<render::Rgb> table;  // a table of the frame's own; empty: the global palette
    int transparent = opaque;
    std::vector<std::uint8_t> values;  // each pixel's index, row by row
};

// The smallest coding of f, whose colours index colours; the global palette
// holds them first, in global_entries (a power of two, at most 256).
GifCoding smallest_coding(const GifFrame& f, const std::vector<render::Rgb>& colours, int global_entries);

// The fewest bits that number so many entries (at least 1).
int bits_for(std::size_t entries);

}  // namespace host::replay
