// How the window puts a composed frame on the screen. Two paths:
//   the window surface: SDL copies our pixels to the window (X11 shared
//     memory), scaled by us on the CPU; loads no GL at all, and can update
//     only the cells that changed;
//   a texture: SDL's accelerated renderer (OpenGL or whatever SDL picks)
//     scales the frame; each change uploads the changed cells and draws the
//     whole window again.
// Either way the picture (and the gloss strip below or beside it, when the
// window shows one) lies where place() puts it, black around it.
#pragma once

#include <SDL_video.h>

#include <memory>
#include <vector>

#include "gloss_strip.h"
#include "host/core/beep_flash.h"
#include "render/frame.h"

namespace host::window {

class Presenter {
public:
    virtual ~Presenter() = default;

    // Shows frame, and strip below it (none when its height is 0). When
    // whole, all of the window is drawn again: the picture, the strip and
    // the margin around them (in the flash colour while flash); otherwise
    // only the rectangles of changed (in the frame's 640 x 400 pixels), and
    // the strip when it changed.
    virtual void present(const render::Frame& frame, const Strip& strip, const std::vector<SDL_Rect>& changed,
                         bool whole, bool flash) = 0;
    // The size of what the window shows, in pixels.
    virtual void output_size(int& w, int& h) = 0;
    // The device lost what it held (textures): they are made again, and the
    // next present is whole. Throws Failure when they cannot be.
    virtual void device_reset() {}
};

// Each throws Failure with SDL's reason when its path cannot be set up.
std::unique_ptr<Presenter> surface_presenter(SDL_Window* window, bool aspect_4_3);
std::unique_ptr<Presenter> texture_presenter(SDL_Window* window, bool aspect_4_3);

// The height the 640 pixels wide picture takes: 400, or 480 stretched to 4:3.
int logical_height(bool aspect_4_3);

// Where the picture and the strip (strip_height high, below the picture or
// beside it) go in an output of out_w x out_h: the picture at the largest
// whole scale at which the strip still fits at a whole scale of its own (at
// most the picture's), the strip then at its largest; the two centred
// together, the strip under the picture's middle or at its right, level
// with its top. Where not even scale 1 fits, the two shrink together, as
// fit() shrinks a picture.
struct Placement {
    SDL_Rect picture, strip;  // strip: 0 high without one
    // The rectangle that holds both.
    SDL_Rect both() const;
};
Placement place(int out_w, int out_h, bool aspect_4_3, int strip_height, bool beside = false);

// Where the beep shows when the speaker cannot sound: the margin around the
// picture (out_w x out_h holding picture), or, when the picture fills the
// window, a thin frame inside the window's edge. Rectangles that do not
// overlap.
std::vector<SDL_Rect> flash_rects(int out_w, int out_h, const SDL_Rect& picture);

// The colour the beep's flash shows in.
constexpr SDL_Color flash_colour{beep_flash::grey, beep_flash::grey, beep_flash::grey, 255};

}  // namespace host::window
