/*
 * Draws points, lines, boxes and circle outlines into an array of one byte per pixel. Every shape
 * goes through plot, which clips each pixel and raises the generation count, so a changed count
 * means the plane may look different. Drawing does not depend on open_, but the next open or close
 * wipes it.
 */
#include "graphics_plane.h"

#include <cstdlib>

namespace machine {

void GraphicsPlane::open() {
    pixels_.fill(0);
    open_ = true;
    ++generation_;
}

void GraphicsPlane::close() {
    pixels_.fill(0);
    open_ = false;
    ++generation_;
}

void GraphicsPlane::plot(int x, int y) {
    if (x < 0 || x >= width || y < 0 || y >= height) return;
    pixels_[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(colour_ & 0x0F);
    ++generation_;
}

// Bresenham: both end points, one pixel per step along the major axis.
void GraphicsPlane::line(int x1, int y1, int x2, int y2) {
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // From (0,0) to (4,2) err starts at 4 - 2 = 2, and the pixels are (0,0), (1,1), (2,1), (3,2),
    // (4,2).
    int err = dx + dy;
    for (;;) {
        plot(x1, y1);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void GraphicsPlane::rectangle(int left, int top, int right, int bottom) {
    line(left, top, right, top);
    line(right, top, right, bottom);
    line(right, bottom, left, bottom);
    line(left, bottom, left, top);
}

// Midpoint circle: a closed outline, the same radius across and down, the four
// points on the axes always drawn.
void GraphicsPlane::circle(int cx, int cy, int radius) {
    if (radius < 0) return;
    int x = 0;
    int y = radius;
    int d = 1 - radius;
    while (x <= y) {
        plot(cx + x, cy + y);
        plot(cx - x, cy + y);
        plot(cx + x, cy - y);
        plot(cx - x, cy - y);
        plot(cx + y, cy + x);
        plot(cx - y, cy + x);
        plot(cx + y, cy - x);
        plot(cx - y, cy - x);
        ++x;
        // d picks whether y stays or drops: radius 3 gives the offsets (0,3), (1,3), (2,2),
        // mirrored eight ways.
        if (d < 0) {
            d += 2 * x + 1;
        } else {
            --y;
            d += 2 * (x - y) + 1;
        }
    }
}

}  // namespace machine
