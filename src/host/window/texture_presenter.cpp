// SDL's accelerated renderer: the frame in a streaming texture, scaled by the
// GPU with nearest-neighbour sampling (4:3: by whole numbers into a target
// texture first, then smoothed for the last small stretch), with vsync.
#include <SDL_error.h>
#include <SDL_render.h>

#include <algorithm>

#include "host/core/failure.h"
#include "presenter.h"
#include "screen.h"

namespace host::window {

namespace {

// Uploads the frame to a texture and has the renderer compose the window from it on every present:
// black, picture, strip, then flash. Only uploads are saved when little changed, never drawing.
// The frame's texture is made by create_textures, which must run before the first present and
// again after a device reset; the strip and stretch textures are made when drawing first needs
// them. The uploaded flags record whether a texture already holds its pixels, so that a new one is
// filled whatever the caller says has changed.
class TexturePresenter final : public Presenter {
public:
    // Takes over the renderer, which the destructor destroys. If its abilities cannot be read,
    // targets_ stays false and 4:3 is drawn without the intermediate texture.
    TexturePresenter(SDL_Renderer* renderer, bool aspect_4_3) : renderer_(renderer), aspect_4_3_(aspect_4_3) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer_, &info) == 0) targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    }
    ~TexturePresenter() override {
        // Textures go before the renderer: SDL_DestroyRenderer frees those still left, and
        // destroying them afterwards would touch freed memory.
        if (strip_) SDL_DestroyTexture(strip_);
        if (stretch_) SDL_DestroyTexture(stretch_);
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }
    TexturePresenter(const TexturePresenter&) = delete;
    TexturePresenter& operator=(const TexturePresenter&) = delete;

    // Throws Failure when the renderer cannot make them.
    void create_textures() {
        if (strip_) SDL_DestroyTexture(strip_);
        if (stretch_) SDL_DestroyTexture(stretch_);
        if (texture_) SDL_DestroyTexture(texture_);
        // Cleared so that draw_strip and draw_picture make these anew at their next use, at the
        // size then needed.
        strip_ = nullptr;
        strip_h_ = 0;
        stretch_ = nullptr;
        stretch_w_ = stretch_h_ = 0;
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                     render::Frame::width, render::Frame::height);
        // texture_ is null when this throws, so a later present returns at once and the destructor
        // has nothing to free twice.
        if (!texture_) throw Failure{SDL_GetError()};
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        // The new texture has no pixels yet; the next present uploads the whole frame even if only
        // some cells are reported as changed.
        uploaded_ = false;
    }

    void present(const render::Frame& frame, const Strip& strip, const std::vector<SDL_Rect>& changed, bool whole,
                 bool flash) override {
        // Null after a create_textures that failed.
        if (!texture_) return;
        // The texture takes only what changed; the window is drawn whole.
        if (whole || !uploaded_) {
            SDL_UpdateTexture(texture_, nullptr, frame.rgb.data(), render::Frame::width * 3);
            uploaded_ = true;
        } else {
            for (const SDL_Rect& r : changed)
                SDL_UpdateTexture(texture_, &r, frame.pixel(r.x, r.y), render::Frame::width * 3);
        }
        int ow = 0, oh = 0;
        output_size(ow, oh);
        const Placement placed = place(ow, oh, aspect_4_3_, strip.height, strip.beside);
        // SDL does not keep the back buffer's contents after a present, so each one starts from
        // black and paints everything again.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        draw_picture(placed.picture);
        draw_strip(strip, placed.strip);
        // Drawn over the finished window and not kept in any texture, so the flash is gone with
        // the first present that does not ask for it.
        if (flash) {
            SDL_SetRenderDrawColor(renderer_, flash_colour.r, flash_colour.g, flash_colour.b, 255);
            const std::vector<SDL_Rect> rects = flash_rects(ow, oh, placed.both());
            SDL_RenderFillRects(renderer_, rects.data(), static_cast<int>(rects.size()));
        }
        // With a vsync renderer this can wait for the display's next refresh, holding the calling
        // thread.
        SDL_RenderPresent(renderer_);
    }

    void output_size(int& w, int& h) override { SDL_GetRendererOutputSize(renderer_, &w, &h); }
    // After a device reset the textures' contents are lost, so all are dropped and the frame is
    // uploaded anew. Throws Failure as create_textures does.
    void device_reset() override { create_textures(); }

private:
    // The strip's texture takes it again when it changed (or is new).
    void draw_strip(const Strip& strip, const SDL_Rect& dst) {
        if (strip.height == 0 || dst.h <= 0) return;
        // A failed creation leaves strip_ null, so the next present tries again although strip_h_
        // already matches.
        if (!strip_ || strip_h_ != strip.height) {
            if (strip_) SDL_DestroyTexture(strip_);
            strip_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, Strip::width,
                                       strip.height);
            strip_h_ = strip.height;
            // Without this a new texture would stay unfilled whenever strip.changed is false.
            strip_uploaded_ = false;
            if (!strip_) return;
            SDL_SetTextureScaleMode(strip_, SDL_ScaleModeNearest);
        }
        if (strip.changed || !strip_uploaded_) {
            SDL_UpdateTexture(strip_, nullptr, strip.rgb.data(), Strip::width * 3);
            strip_uploaded_ = true;
        }
        SDL_RenderCopy(renderer_, strip_, nullptr, &dst);
    }

    void draw_picture(const SDL_Rect& dst) {
        if (!aspect_4_3_ || !targets_) {
            // Without render targets, 4:3 is smoothed in one step straight from the frame, which
            // blurs rows more than the two-step way below.
            SDL_SetTextureScaleMode(texture_, aspect_4_3_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
            return;
        }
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
        // The target is refilled on each present, so it needs no uploaded flag. Should it be
        // missing or refused, the frame is smoothed directly instead.
        if (stretch_ && SDL_SetRenderTarget(renderer_, stretch_) == 0) {
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            // Drawing must return to the window before stretch_ is used as a source; a texture
            // cannot be read while it is the target.
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, stretch_, nullptr, &dst);
        } else {
            SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
            SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        }
    }

    SDL_Renderer* renderer_;
    bool aspect_4_3_;
    bool targets_ = false;
    SDL_Texture* texture_ = nullptr;
    // Its size is held in stretch_w_ and stretch_h_; a change of the picture's size remakes it
    // only when the whole-number factors change.
    SDL_Texture* stretch_ = nullptr;  // 4:3: the frame enlarged by whole numbers
    SDL_Texture* strip_ = nullptr;    // the gloss strip
    int strip_h_ = 0;
    bool strip_uploaded_ = false;
    int stretch_w_ = 0, stretch_h_ = 0;
    bool uploaded_ = false;
};

}  // namespace

std::unique_ptr<Presenter> texture_presenter(SDL_Window* window, bool aspect_4_3) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Vsync is preferred but not required: a renderer that refuses it is asked for again without.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) throw Failure{SDL_GetError()};
    // From here the presenter owns the renderer, so nothing further has to destroy it on failure.
    auto presenter = std::make_unique<TexturePresenter>(renderer, aspect_4_3);
    presenter->create_textures();  // a failure here destroys the renderer with the presenter
    return presenter;
}

}  // namespace host::window
