#include "frame.h"

#include "palette.h"

namespace render {

// For now only the graphics plane; the text plane comes with the font.
void compose(const machine::Machine& m, Frame& frame) {
    const machine::GraphicsPlane& g = m.graphics;
    for (int y = 0; y < Frame::height; ++y)
        for (int x = 0; x < Frame::width; ++x) {
            const Rgb c = g.is_open() ? graphics_colour(g.pixel(x, y), g.colours()) : Rgb{0, 0, 0};
            std::uint8_t* p = &frame.rgb[(static_cast<std::size_t>(y) * Frame::width + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
}

}  // namespace render
