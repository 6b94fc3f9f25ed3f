// Sixel images: DEC's bitmap graphics, which xterm (as a VT340), mlterm,
// foot, WezTerm and others show. Each image names the colours it uses, as
// registers, and gives its pixels in bands six pixels high.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/palette.h"

namespace host::terminal {

// A sixel colour component is a percentage: the nearest to an 8-bit level.
// (xterm keeps whole percentages, so the levels 0, 204 and 255 of the
// PC-98's colours come back exactly; 119 and 136 have no whole percentage
// and come back as 120 and 135.)
int sixel_percent(std::uint8_t level);

// Width x height pixels, each an index into palette, as one sixel image
// drawn at the cursor. Only the colours that occur are defined, each where
// it is first used, in registers from 0.
std::string sixel_image(int width, int height, const std::uint8_t* pixels, const std::vector<render::Rgb>& palette);

// How many colours the pixels use.
int colours_used(int width, int height, const std::uint8_t* pixels);

}  // namespace host::terminal
