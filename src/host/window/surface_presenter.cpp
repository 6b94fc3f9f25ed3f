// The window surface: our pixels copied to the window by SDL (X11 shared
// memory), scaled on the CPU with nearest-neighbour sampling by whole
// numbers. No GL is loaded, and a change updates only its own rectangles.
#include <SDL_error.h>
#include <SDL_hints.h>
#include <SDL_surface.h>
#include <SDL_video.h>

#include "host/core/failure.h"
#include "presenter.h"
#include "screen.h"

namespace host::window {

namespace {

// Converts the RGB24 frame into native_, a surface in the window's pixel format, and blits from
// there to the surface SDL keeps for the window. present takes one of two paths: a whole draw
// clears and repaints everything, then records the surface and size it drew on; a partial draw
// repaints only changed cells and relies on that earlier draw still standing around them. The
// strip and the 4:3 enlargement have surfaces of their own, made when first needed and remade when
// their size or format changes.
class SurfacePresenter final : public Presenter {
public:
    SurfacePresenter(SDL_Window* window, bool aspect_4_3) : window_(window), aspect_4_3_(aspect_4_3) {}
    // Frees the three surfaces made here (SDL_FreeSurface accepts null). The window and its
    // surface, which shown_on_ points to, are not owned and stay.
    ~SurfacePresenter() override {
        SDL_FreeSurface(strip_native_);
        SDL_FreeSurface(enlarged_);
        SDL_FreeSurface(native_);
    }
    SurfacePresenter(const SurfacePresenter&) = delete;
    SurfacePresenter& operator=(const SurfacePresenter&) = delete;

    void present(const render::Frame& frame, const Strip& strip, const std::vector<SDL_Rect>& changed, bool whole,
                 bool flash) override {
        SDL_Surface* out = SDL_GetWindowSurface(window_);
        if (!out || !native_in(out->format->format)) return;
        // A new or resized window surface holds nothing of the last picture, so painting cells
        // into it would leave the rest undrawn. shown_on_ is only compared, never dereferenced, as
        // SDL may have freed that surface since.
        if (out != shown_on_ || out->w != shown_w_ || out->h != shown_h_) whole = true;
        const Placement placed = place(out->w, out->h, aspect_4_3_, strip.height, strip.beside);
        const SDL_Rect dst = placed.picture;
        // Parts only at a whole scale: the smoothing of 4:3 reaches beyond a cell.
        const int k = dst.w / render::Frame::width;
        // A picture 1280 x 800 gives k = 2 and may be drawn in parts. One 1000 wide gives k = 1,
        // but 1000 is not 640, so cell edges would not fall on whole pixels and everything is
        // redrawn. A picture narrower than 640 gives k = 0.
        if (aspect_4_3_ || k < 1 || dst.w != k * render::Frame::width || dst.h != k * render::Frame::height)
            whole = true;
        if (whole) {
            // The full frame is converted, not just the changed cells, so native_ is complete even
            // when it has just been made.
            convert(frame, {0, 0, render::Frame::width, render::Frame::height});
            SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
            draw_picture(out, dst);
            draw_strip(out, strip, placed.strip);
            // The flash is painted on this path only; a partial draw neither adds nor removes it.
            if (flash) {
                const Uint32 c = SDL_MapRGB(out->format, flash_colour.r, flash_colour.g, flash_colour.b);
                for (const SDL_Rect& r : flash_rects(out->w, out->h, placed.both())) SDL_FillRect(out, &r, c);
            }
            SDL_UpdateWindowSurface(window_);
            shown_on_ = out;
            shown_w_ = out->w;
            shown_h_ = out->h;
            return;
        }
        rects_.clear();
        for (SDL_Rect r : changed) {
            convert(frame, r);
            // With k = 2, a cell at (16, 32) of 8 x 16 lands at (32, 64) from the picture's
            // corner, 16 x 32 in size.
            SDL_Rect to{dst.x + r.x * k, dst.y + r.y * k, r.w * k, r.h * k};
            SDL_BlitScaled(native_, &r, out, &to);
            // Worked out again rather than copied from to, since SDL_BlitScaled may write the
            // clipped rectangle back into it.
            rects_.push_back({dst.x + r.x * k, dst.y + r.y * k, r.w * k, r.h * k});
        }
        if (strip.changed && draw_strip(out, strip, placed.strip)) rects_.push_back(placed.strip);
        if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    }

    void output_size(int& w, int& h) override { SDL_GetWindowSizeInPixels(window_, &w, &h); }

private:
    // The 640 x 400 frame in the window's own pixel format.
    bool native_in(Uint32 format) {
        // Called before each draw; the surface is remade only when the window's format differs,
        // for instance after a move to another display mode.
        if (native_ && native_->format->format == format) return true;
        SDL_FreeSurface(native_);
        native_ = SDL_CreateRGBSurfaceWithFormat(0, render::Frame::width, render::Frame::height,
                                                 SDL_BITSPERPIXEL(format), format);
        // A surface with an alpha channel starts out blending in SDL; the pixels are to be copied
        // as they are.
        if (native_) SDL_SetSurfaceBlendMode(native_, SDL_BLENDMODE_NONE);
        // The new surface is empty, so forgetting the last draw makes present convert and paint
        // the whole frame.
        shown_on_ = nullptr;
        return native_ != nullptr;
    }

    void convert(const render::Frame& frame, const SDL_Rect& r) {
        const std::uint8_t* src = frame.pixel(r.x, r.y);
        // Rows are stepped by pitch, not by width times pixel size, because SDL may pad them. r
        // must lie inside the frame, as nothing here clips it.
        auto* dst =
            static_cast<std::uint8_t*>(native_->pixels) + r.y * native_->pitch + r.x * native_->format->BytesPerPixel;
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB24, src, render::Frame::width * 3, native_->format->format, dst,
                          native_->pitch);
    }

    // The strip in the window's own format, scaled as the picture is.
    bool draw_strip(SDL_Surface* out, const Strip& strip, SDL_Rect dst) {
        // True only when the strip was painted, so that present adds its rectangle to the update
        // list only then. dst is a copy, which SDL_BlitScaled may change.
        if (strip.height == 0 || dst.h <= 0) return false;
        const Uint32 format = out->format->format;
        if (!strip_native_ || strip_native_->h != strip.height || strip_native_->format->format != format) {
            SDL_FreeSurface(strip_native_);
            strip_native_ =
                SDL_CreateRGBSurfaceWithFormat(0, Strip::width, strip.height, SDL_BITSPERPIXEL(format), format);
            if (!strip_native_) return false;
            SDL_SetSurfaceBlendMode(strip_native_, SDL_BLENDMODE_NONE);
        }
        SDL_ConvertPixels(Strip::width, strip.height, SDL_PIXELFORMAT_RGB24, strip.rgb.data(), Strip::width * 3, format,
                          strip_native_->pixels, strip_native_->pitch);
        SDL_BlitScaled(strip_native_, nullptr, out, &dst);
        return true;
    }

    void draw_picture(SDL_Surface* out, SDL_Rect dst) {
        if (!aspect_4_3_) {
            SDL_BlitScaled(native_, nullptr, out, &dst);
            return;
        }
        // Crisp rows: enlarge by whole numbers first, so that only the last,
        // small stretch to 4:3 is smoothed.
        const int sx = std::max(1, (dst.w + render::Frame::width - 1) / render::Frame::width);
        const int sy = std::max(1, (dst.h + render::Frame::height - 1) / render::Frame::height);
        const int w = render::Frame::width * sx, h = render::Frame::height * sy;
        if (!enlarged_ || enlarged_->w != w || enlarged_->h != h || enlarged_->format->format != out->format->format) {
            SDL_FreeSurface(enlarged_);
            enlarged_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, out->format->BitsPerPixel, out->format->format);
            if (enlarged_) SDL_SetSurfaceBlendMode(enlarged_, SDL_BLENDMODE_NONE);
        }
        // SDL_SoftStretchLinear handles only 32-bit pixels; otherwise, or without the enlarged
        // surface, the picture is stretched directly without smoothing.
        if (!enlarged_ || out->format->BytesPerPixel != 4) {
            SDL_BlitScaled(native_, nullptr, out, &dst);
            return;
        }
        SDL_BlitScaled(native_, nullptr, enlarged_, nullptr);
        SDL_SoftStretchLinear(enlarged_, nullptr, out, &dst);
    }

    SDL_Window* window_;
    bool aspect_4_3_;
    SDL_Surface* native_ = nullptr;
    SDL_Surface* enlarged_ = nullptr;
    SDL_Surface* strip_native_ = nullptr;
    SDL_Surface* shown_on_ = nullptr;  // the window surface last drawn whole
    int shown_w_ = 0, shown_h_ = 0;
    // The rectangles of one partial update, kept as a member so that its memory is reused from
    // frame to frame.
    std::vector<SDL_Rect> rects_;
};

}  // namespace

std::unique_ptr<Presenter> surface_presenter(SDL_Window* window, bool aspect_4_3) {
    // SDL would otherwise put the window surface on a GL texture, bringing up
    // a software GL rasteriser where there is no GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Asked for once here so that a window without a surface fails at creation with SDL's reason;
    // present would just skip the frame.
    if (!SDL_GetWindowSurface(window)) throw Failure{SDL_GetError()};
    return std::make_unique<SurfacePresenter>(window, aspect_4_3);
}

}  // namespace host::window
