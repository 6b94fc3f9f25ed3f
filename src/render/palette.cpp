/*
 * Turns colour numbers into RGB: a number's low three bits switch red, green and blue fully on or
 * off, while 16-colour graphics go through a table of levels. screen_colours() gathers the results
 * of both.
 */
#include "palette.h"

#include <algorithm>

namespace render {

namespace {

// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 yellow, 7 white.
Rgb digital(int n) {
    // 14 becomes 6, bits 4 and 2: red and green, so yellow.
    n &= 7;
    return {static_cast<std::uint8_t>(n & 4 ? 255 : 0), static_cast<std::uint8_t>(n & 2 ? 255 : 0),
            static_cast<std::uint8_t>(n & 1 ? 255 : 0)};
}

struct Levels {
    std::uint8_t r, g, b;
};

// The red/green/blue levels (0-15) of the 16-colour palette.
constexpr Levels levels[16] = {
    {0, 0, 0}, {0, 0, 12}, {0, 12, 0}, {0, 12, 12}, {12, 0, 0}, {12, 0, 12}, {12, 12, 0}, {12, 12, 12},
    {7, 7, 7}, {0, 0, 15}, {0, 15, 0}, {0, 15, 15}, {15, 0, 0}, {15, 0, 15}, {15, 15, 8}, {15, 15, 15},
};

}  // namespace

Rgb text_colour(int number) { return digital(number); }

Rgb graphics_colour(int number, int colours) {
    if (colours == 8) return digital(number);
    // Any count but 8 comes here; number 17 wraps to entry 1.
    const Levels& l = levels[number & 15];
    // Level 15 gives 255, level 12 gives 204.
    return {static_cast<std::uint8_t>(l.r * 17), static_cast<std::uint8_t>(l.g * 17),
            static_cast<std::uint8_t>(l.b * 17)};
}

std::vector<Rgb> screen_colours(int colours) {
    std::vector<Rgb> all;
    auto add = [&](const Rgb& c) {
        if (std::find(all.begin(), all.end(), c) == all.end()) all.push_back(c);
    };
    for (int n = 0; n < 8; ++n) add(text_colour(n));
    // 8 colours add nothing here; 16 add nine, since 0, 9-13 and 15 equal text colours, making 17.
    for (int n = 0; n < 16; ++n) add(graphics_colour(n, colours));
    return all;
}

}  // namespace render
