// The colours the PC-98 shows.
#pragma once

#include <cstdint>
#include <vector>

namespace render {

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Text colours: the eight digital colours; numbers 8-15 show as 0-7.
Rgb text_colour(int number);

// Graphics colours: the 16-colour levels (level x 17 per channel), or on a
// machine with 8 colours the digital colour of n mod 8.
Rgb graphics_colour(int number, int colours);

// Every colour the screen can show with that many graphics colours, each
// once: the text colours first, then the graphics colours not among them.
std::vector<Rgb> screen_colours(int colours);

}  // namespace render
