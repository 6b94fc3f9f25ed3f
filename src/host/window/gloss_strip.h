// The gloss as the window shows it: a strip 640 pixels wide below the PC-98
// screen, or beside it on a wide desktop (outside the 640 x 400 picture,
// never in a screenshot), its lines in the character generator's 8 x 16
// ASCII glyphs, light grey on black under a dim rule. Scaled by a whole
// number, the picture's or a smaller one where the picture's leaves too
// little room (screen.h, fit_strip).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/palette.h"

namespace host::window {

struct Strip {
    static constexpr int width = 640;
    static constexpr int glyph_width = 8, glyph_height = 16;
    static constexpr int top = 4, bottom = 4;  // room above the first line (the rule in it) and below the last
    static constexpr render::Rgb ink{200, 200, 200};
    static constexpr render::Rgb rule{72, 72, 72};

    // A strip for lines lines of text; none (height 0) for 0.
    static int height_for(std::size_t lines) {
        return lines == 0 ? 0 : top + glyph_height * static_cast<int>(lines) + bottom;
    }

    int height = 0;
    bool beside = false;            // to the right of the picture, not below it
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row by row
    bool changed = false;           // drawn again since the window last showed it

    const std::uint8_t* pixel(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// Draws lines into strip, height high (as many lines as fit; each cut at
// 80 characters; a character that is not printable ASCII shows as '?').
void draw_strip(const std::vector<std::string>& lines, int height, Strip& strip);

}  // namespace host::window
