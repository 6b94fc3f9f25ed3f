/*
 * Works out in whole window pixels where the picture and the gloss strip lie and which area a
 * beep's flash fills. place() tries whole scales from the largest down and shrinks both only when
 * scale 1 does not fit; screen.cpp uses the same result to put the input method's rectangle by the
 * cursor. flash_rects() covers what lies around the picture rectangle it is given, or the window's
 * edge.
 */
#include "presenter.h"

#include <algorithm>

#include "screen.h"

namespace host::window {

int logical_height(bool aspect_4_3) { return aspect_4_3 ? 480 : render::Frame::height; }

SDL_Rect Placement::both() const {
    // A strip without area sits at 0, 0 and would stretch the union to the window's corner.
    if (strip.w <= 0 || strip.h <= 0) return picture;
    const int x0 = std::min(picture.x, strip.x), y0 = std::min(picture.y, strip.y);
    const int x1 = std::max(picture.x + picture.w, strip.x + strip.w);
    const int y1 = std::max(picture.y + picture.h, strip.y + strip.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

Placement place(int out_w, int out_h, bool aspect_4_3, int strip_height, bool beside) {
    const int lw = render::Frame::width, lh = logical_height(aspect_4_3);
    if (strip_height == 0) return {fit(out_w, out_h, lw, lh), {0, 0, 0, 0}};
    const int sw = Strip::width;
    // The two side by side, or one above the other, at scales k and s.
    auto size = [&](int k, int s) {
        return beside ? SDL_Point{lw * k + sw * s, std::max(lh * k, strip_height * s)}
                      : SDL_Point{std::max(lw * k, sw * s), lh * k + strip_height * s};
    };
    // The picture's scale outranks the strip's: s runs down to 1 before k drops. In 1280 x 850
    // with a strip 40 high below a 400 high picture, k = 2 and s = 2 need 880 rows, s = 1 needs
    // 840; the picture then starts at y = 5 and the strip at x = 320, y = 805.
    for (int k = std::max(1, std::min(out_w / lw, out_h / lh)); k >= 1; --k) {
        for (int s = k; s >= 1; --s) {
            const SDL_Point all = size(k, s);
            if (all.x > out_w || all.y > out_h) continue;
            const int x = (out_w - all.x) / 2, y = (out_h - all.y) / 2;
            if (beside) return {{x, y, lw * k, lh * k}, {x + lw * k, y, sw * s, strip_height * s}};
            return {{x + (all.x - lw * k) / 2, y, lw * k, lh * k},
                    {x + (all.x - sw * s) / 2, y + lh * k, sw * s, strip_height * s}};
        }
    }
    // Smaller than scale 1: both shrunk alike.
    const SDL_Point one = size(1, 1);
    const SDL_Rect all = fit(out_w, out_h, one.x, one.y);
    if (beside) {
        const int picture_w = static_cast<int>(static_cast<long>(all.w) * lw / one.x);
        const int picture_h = static_cast<int>(static_cast<long>(picture_w) * lh / lw);
        return {{all.x, all.y, picture_w, picture_h},
                {all.x + picture_w, all.y, all.w - picture_w,
                 static_cast<int>(static_cast<long>(all.h) * strip_height / one.y)}};
    }
    const int picture_h = static_cast<int>(static_cast<long>(all.h) * lh / one.y);
    // The strip takes what rounding left, so the two together fill all.h exactly.
    return {{all.x, all.y, all.w, picture_h}, {all.x, all.y + picture_h, all.w, all.h - picture_h}};
}

std::vector<SDL_Rect> flash_rects(int out_w, int out_h, const SDL_Rect& picture) {
    std::vector<SDL_Rect> rects;
    auto add = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0) rects.push_back({x, y, w, h});
    };
    const int right = picture.x + picture.w, bottom = picture.y + picture.h;
    if (picture.x > 0 || picture.y > 0 || right < out_w || bottom < out_h) {
        // The bands above and below own the corners; the side bands span only the picture's rows.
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
