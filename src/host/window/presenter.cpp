/*
 * Works out where things go in the window, in output pixels, and draws nothing itself. place()
 * splits the fitted area between picture and strip, and flash_rects() takes such a picture
 * rectangle and gives the area to light around it.
 */
#include "presenter.h"

#include <algorithm>

#include "screen.h"

namespace host::window {

int logical_height(bool aspect_4_3) { return aspect_4_3 ? 480 : render::Frame::height; }

Placement place(int out_w, int out_h, bool aspect_4_3, int strip_height) {
    const int lh = logical_height(aspect_4_3);
    const SDL_Rect all = fit(out_w, out_h, render::Frame::width, lh + strip_height);
    // The picture's share of the height; the strip takes the rest.
    const int picture_h =
        strip_height == 0 ? all.h : static_cast<int>(static_cast<long>(all.h) * lh / (lh + strip_height));
    // The strip gets the remainder, so rounding leaves no gap. In 1280 x 880 with a strip of 40,
    // the picture is 880 x 400 / 440 = 800 high and the strip 80.
    return {{all.x, all.y, all.w, picture_h}, {all.x, all.y + picture_h, all.w, all.h - picture_h}};
}

std::vector<SDL_Rect> flash_rects(int out_w, int out_h, const SDL_Rect& picture) {
    std::vector<SDL_Rect> rects;
    auto add = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0) rects.push_back({x, y, w, h});
    };
    const int right = picture.x + picture.w, bottom = picture.y + picture.h;
    if (picture.x > 0 || picture.y > 0 || right < out_w || bottom < out_h) {
        add(0, 0, out_w, picture.y);                      // above
        add(0, bottom, out_w, out_h - bottom);            // below
        add(0, picture.y, picture.x, picture.h);          // left
        add(right, picture.y, out_w - right, picture.h);  // right
        return rects;
    }
    // No margin: a frame a few pixels wide inside the window's edge.
    const int edge = std::max(2, std::min(out_w, out_h) / 160);
    // Top and bottom take the corners and the sides run between them, so none overlap. At 1280 x
    // 800 the edge is 800 / 160 = 5 pixels.
    add(0, 0, out_w, edge);
    add(0, out_h - edge, out_w, edge);
    add(0, edge, edge, out_h - 2 * edge);
    add(out_w - edge, edge, edge, out_h - 2 * edge);
    return rects;
}

}  // namespace host::window
