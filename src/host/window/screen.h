// The window that shows the PC-98 screen: 640 x 400 pixels scaled by a whole
// number with nearest-neighbour sampling (or, with the 4:3 aspect, stretched
// to 640 x 480 as a PC-98 monitor showed it), letterboxed in whatever size
// the window has, and a blinking block cursor; presented through the window
// surface or a GPU renderer (presenter.h).
#pragma once

#include <SDL_video.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gloss/gloss.h"
#include "host/core/cursor_blink.h"
#include "host/core/display.h"
#include "host/core/options.h"
#include "machine/machine.h"
#include "present_record.h"
#include "presenter.h"
#include "render/frame.h"

namespace host::window {

// Where a picture of logical_w x logical_h goes in an output of out_w x
// out_h: the largest whole multiple that fits, centred; when not even one
// fits, the largest size that does, in proportion.
SDL_Rect fit(int out_w, int out_h, int logical_w, int logical_h);

// The largest whole scale at which a window of logical_w x logical_h (and
// room for its title bar) fits in usable_w x usable_h; at least 1.
int default_scale(int usable_w, int usable_h, int logical_w, int logical_h);

struct ScreenOptions {
    int scale = 0;  // 0: the largest that fits the desktop
    bool fullscreen = false;
    bool aspect_4_3 = false;
    Renderer renderer = Renderer::automatic;
    bool gloss = false;  // the gloss in a strip below or beside the screen
};

// The scale the window opens at: asked (0: none) or the largest that fits
// usable_w x usable_h; an asked scale that does not fit is reduced to the
// largest that does, and reduced says so.
int window_scale(int asked, int usable_w, int usable_h, int logical_w, int logical_h, bool& reduced);

// The gloss strip of a window whose picture (640 x logical_h) is at
// picture_scale on a desktop of usable_w x usable_h: below the picture or
// beside it, where the desktop has room, at a whole scale of at most the
// picture's, holding at most lines lines. The picture keeps its scale: the
// strip takes the room left, all its lines at the largest scale at which
// they fit, else as many as fit at scale 1 (below first). 0 lines where
// not even one fits.
struct StripFit {
    std::size_t lines = 0;
    bool beside = false;
    int scale = 0;
};
StripFit fit_strip(int usable_w, int usable_h, int picture_scale, int logical_h, std::size_t lines);

class Screen : public Display {
public:
    // Opens the window; throws Failure when it cannot.
    explicit Screen(const ScreenOptions& options);
    ~Screen() override;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Shows what changed since the last time (cells of the planes, the
    // cursor, its blink, a flash, the window itself), only that where the
    // presenting path allows it.
    void show(const machine::Machine& m, Clock::time_point now) override;
    // When the picture next changes by itself (the cursor's blink, the end of
    // a flash or of a note in the title), if it will.
    std::optional<Clock::time_point> next_change(Clock::time_point now) const override;
    void keys_typed(Clock::time_point now) override { blink_.restart(now); }

    // The window needs drawing again (exposed, resized). textures_lost: the
    // GPU lost what it held; when it cannot take the frame again the screen
    // says so and draws in software from then on.
    void invalidate(bool textures_lost = false);
    // The beep shown instead of heard: the margin around the screen flashes
    // for a moment from the next picture on, however late that comes.
    void flash() { flash_asked_ = true; }
    // A few seconds of "himando - note" in the window's title.
    void note(const std::string& text, Clock::time_point now);

    void toggle_fullscreen();

    // The composed frame as last shown, without the cursor.
    const render::Frame& frame() const { return composer_.frame(); }
    SDL_Window* window() const { return window_; }
    // The gloss strip as last drawn (0 high without the gloss).
    const Strip& strip() const { return strip_; }

    // Draws through presenter from now on (the software path after a GPU
    // failure; a test's own).
    void use_presenter(std::unique_ptr<Presenter> presenter);

private:
    // Follows the gloss; true when the strip was drawn again.
    bool follow_gloss(const machine::Machine& m);

    bool aspect_4_3_;
    gloss::GlossFollower gloss_;
    Strip strip_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Presenter> presenter_;

    render::FrameComposer composer_;
    render::Frame shown_;  // the composed frame with the cursor
    bool dirty_ = true;
    int cursor_col_ = 0, cursor_row_ = 0;  // where the picture on screen has it
    bool cursor_on_ = false;               // shown and lit in the picture on screen
    CursorBlink blink_;
    bool flash_asked_ = false;  // by a beep, not yet shown
    std::optional<Clock::time_point> flash_until_;
    bool flash_shown_ = false;
    std::optional<Clock::time_point> note_until_;
    std::vector<SDL_Rect> changed_;
    PresentRecord record_;
};

}  // namespace host::window
