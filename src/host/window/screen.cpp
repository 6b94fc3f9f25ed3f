#include "screen.h"

#include <algorithm>
#include <cmath>

#include "render/palette.h"

namespace host::window {

namespace {

constexpr auto blink_half = std::chrono::milliseconds(500);
constexpr int title_bar_room = 48;  // pixels kept free for the window's decoration

int logical_height(bool aspect_4_3) {
    return aspect_4_3 ? 480 : render::Frame::height;
}

}  // namespace

SDL_Rect fit(int out_w, int out_h, int logical_w, int logical_h) {
    SDL_Rect r{0, 0, out_w, out_h};
    if (out_w <= 0 || out_h <= 0) return r;
    const int scale = std::min(out_w / logical_w, out_h / logical_h);
    if (scale >= 1) {
        r.w = logical_w * scale;
        r.h = logical_h * scale;
    } else if (static_cast<long>(out_w) * logical_h <= static_cast<long>(out_h) * logical_w) {
        r.w = out_w;
        r.h = std::max(1, static_cast<int>(static_cast<long>(out_w) * logical_h / logical_w));
    } else {
        r.h = out_h;
        r.w = std::max(1, static_cast<int>(static_cast<long>(out_h) * logical_w / logical_h));
    }
    r.x = (out_w - r.w) / 2;
    r.y = (out_h - r.h) / 2;
    return r;
}

int default_scale(int usable_w, int usable_h, int logical_w, int logical_h) {
    const int by_w = usable_w / logical_w;
    const int by_h = (usable_h - title_bar_room) / logical_h;
    return std::max(1, std::min(by_w, by_h));
}

void draw_cursor(const machine::TextPlane& text, render::Frame& frame) {
    const int col = text.cursor_col();
    const int row = text.cursor_row();
    if (col < 1 || col > machine::TextPlane::cols || row < 1 || row > machine::TextPlane::rows) return;
    const render::Rgb c = render::text_colour(text.at(col, row).attr & machine::attr_bits::colour);
    for (int y = (row - 1) * 16; y < row * 16; ++y)
        for (int x = (col - 1) * 8; x < col * 8; ++x) {
            std::uint8_t* p = &frame.rgb[(static_cast<std::size_t>(y) * render::Frame::width + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
}

bool cursor_lit(std::chrono::steady_clock::time_point since, std::chrono::steady_clock::time_point now) {
    if (now < since) return true;
    return (now - since) / blink_half % 2 == 0;
}

std::chrono::steady_clock::time_point next_blink(std::chrono::steady_clock::time_point since,
                                                 std::chrono::steady_clock::time_point now) {
    if (now < since) return since + blink_half;
    return since + ((now - since) / blink_half + 1) * blink_half;
}

Screen::Screen(const ScreenOptions& options) : aspect_4_3_(options.aspect_4_3) {
    const int lw = render::Frame::width;
    const int lh = logical_height(aspect_4_3_);
    int scale = options.scale;
    if (scale <= 0) {
        SDL_Rect usable{0, 0, lw, lh + title_bar_room};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, lw, lh + title_bar_room};
        scale = default_scale(usable.w, usable.h, lw, lh);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow("himando", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, lw * scale, lh * scale, flags);
    if (!window_) {
        error_ = SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_, lw / 2, lh / 2);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        error_ = SDL_GetError();
        return;
    }
    SDL_RendererInfo info{};
    targets_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
    if (!create_textures()) return;
    ok_ = true;
}

Screen::~Screen() {
    if (stretch_) SDL_DestroyTexture(stretch_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

Uint32 Screen::window_id() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

bool Screen::create_textures() {
    if (stretch_) SDL_DestroyTexture(stretch_);
    if (texture_) SDL_DestroyTexture(texture_);
    stretch_ = nullptr;
    stretch_w_ = stretch_h_ = 0;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, render::Frame::width,
                                 render::Frame::height);
    if (!texture_) {
        error_ = SDL_GetError();
        return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    dirty_ = true;
    composed_ = false;
    return true;
}

void Screen::invalidate(bool textures_lost) {
    if (textures_lost) create_textures();
    dirty_ = true;
}

void Screen::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
}

bool Screen::next_change(Clock::time_point now, Clock::time_point& when) const {
    if (!cursor_visible_) return false;
    when = next_blink(blink_since_, now);
    return true;
}

void Screen::show(const machine::Machine& m, Clock::time_point now) {
    const machine::TextPlane& text = m.text;
    bool changed = dirty_;
    if (!composed_ || text.generation() != text_gen_ || m.graphics.generation() != graphics_gen_) {
        if (composed_ && (text.cursor_col() != cursor_col_ || text.cursor_row() != cursor_row_)) blink_since_ = now;
        render::compose(m, frame_);
        composed_ = true;
        text_gen_ = text.generation();
        graphics_gen_ = m.graphics.generation();
        cursor_col_ = text.cursor_col();
        cursor_row_ = text.cursor_row();
        changed = true;
    }
    cursor_visible_ = text.cursor_visible();
    const bool on = cursor_visible_ && cursor_lit(blink_since_, now);
    if (on != cursor_on_) changed = true;
    if (!changed) return;
    cursor_on_ = on;
    shown_.rgb = frame_.rgb;
    if (on) draw_cursor(text, shown_);
    SDL_UpdateTexture(texture_, nullptr, shown_.rgb.data(), render::Frame::width * 3);
    // Input methods put their candidate window by the cursor.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const SDL_Rect dst = fit(ow, oh, render::Frame::width, logical_height(aspect_4_3_));
    SDL_Rect caret{dst.x + (cursor_col_ - 1) * 8 * dst.w / render::Frame::width,
                   dst.y + (cursor_row_ - 1) * 16 * dst.h / render::Frame::height,
                   std::max(1, 8 * dst.w / render::Frame::width), std::max(1, 16 * dst.h / render::Frame::height)};
    SDL_SetTextInputRect(&caret);
    present();
    dirty_ = false;
}

void Screen::present() {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const SDL_Rect dst = fit(ow, oh, render::Frame::width, logical_height(aspect_4_3_));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (!aspect_4_3_ || !targets_) {
        if (aspect_4_3_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    } else {
        // Crisp rows: enlarge by whole numbers with nearest-neighbour first, so
        // that only the last, small stretch to 4:3 is smoothed.
        const int sx = std::max(1, (dst.w + render::Frame::width - 1) / render::Frame::width);
        const int sy = std::max(1, (dst.h + render::Frame::height - 1) / render::Frame::height);
        const int w = render::Frame::width * sx, h = render::Frame::height * sy;
        if (!stretch_ || w != stretch_w_ || h != stretch_h_) {
            if (stretch_) SDL_DestroyTexture(stretch_);
            stretch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
            stretch_w_ = w;
            stretch_h_ = h;
            if (stretch_) SDL_SetTextureScaleMode(stretch_, SDL_ScaleModeLinear);
        }
        if (stretch_ && SDL_SetRenderTarget(renderer_, stretch_) == 0) {
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, stretch_, nullptr, &dst);
        } else {
            SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
            SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        }
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace host::window
