#include "presenter.h"

#include <algorithm>

namespace host::window {

int logical_height(bool aspect_4_3) { return aspect_4_3 ? 480 : render::Frame::height; }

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
    add(0, 0, out_w, edge);
    add(0, out_h - edge, out_w, edge);
    add(0, edge, edge, out_h - 2 * edge);
    add(out_w - edge, edge, edge, out_h - 2 * edge);
    return rects;
}

}  // namespace host::window
