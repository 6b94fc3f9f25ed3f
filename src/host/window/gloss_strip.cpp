/*
 * Paints lines of text into the strip's pixel buffer, which Screen hands to the presenter. Each
 * call starts from black, so nothing of the last text stays, and sets changed, which
 * Screen::show() clears once the strip is presented.
 */
#include "gloss_strip.h"

#include <algorithm>

#include "render/font.h"

namespace host::window {

void draw_strip(const std::vector<std::string>& lines, int height, Strip& strip) {
    strip.height = height;
    strip.rgb.assign(static_cast<std::size_t>(Strip::width) * height * 3, 0);
    strip.changed = true;
    auto put = [&](int x, int y, render::Rgb c) {
        std::uint8_t* p = &strip.rgb[(static_cast<std::size_t>(y) * Strip::width + x) * 3];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
    };
    if (height > 1)
        for (int x = 0; x < Strip::width; ++x) put(x, 1, Strip::rule);
    const int columns = Strip::width / Strip::glyph_width;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y0 = Strip::top + static_cast<int>(i) * Strip::glyph_height;
        // Only whole lines are drawn: at height 40 (4 + 2 x 16 + 4) a third line would run from 36
        // to 52, so it and the rest are left out.
        if (y0 + Strip::glyph_height > height) break;
        const std::string& line = lines[i];
        for (int col = 0; col < std::min(columns, static_cast<int>(line.size())); ++col) {
            const auto ch = static_cast<unsigned char>(line[static_cast<std::size_t>(col)]);
            const std::uint8_t* glyph = render::font::half_width(ch >= 0x20 && ch < 0x7F ? ch : '?');
            // A glyph byte is one row, its top bit the leftmost pixel.
            for (int y = 0; y < Strip::glyph_height; ++y)
                for (int x = 0; x < Strip::glyph_width; ++x)
                    if (glyph[y] & (0x80 >> x)) put(col * Strip::glyph_width + x, y0 + y, Strip::ink);
        }
    }
}

}  // namespace host::window
