// The window that shows the PC-98 screen: 640 x 400 pixels scaled by a whole
// number with nearest-neighbour sampling (or, with the 4:3 aspect, stretched
// to 640 x 480 as a PC-98 monitor showed it), letterboxed in whatever size
// the window has, presented with vsync, and a blinking block cursor.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "machine/machine.h"
#include "render/frame.h"

namespace host::window {

// Where a picture of logical_w x logical_h goes in an output of out_w x
// out_h: the largest whole multiple that fits, centred; when not even one
// fits, the largest size that does, in proportion.
SDL_Rect fit(int out_w, int out_h, int logical_w, int logical_h);

// The largest whole scale at which a window of logical_w x logical_h (and
// room for its title bar) fits in usable_w x usable_h; at least 1.
int default_scale(int usable_w, int usable_h, int logical_w, int logical_h);

// Paints the text cursor into frame: the cell under the cursor, 8 x 16, in
// the text colour of that cell.
void draw_cursor(const machine::TextPlane& text, render::Frame& frame);

// Whether the blinking cursor is lit at time now, blinking since since.
bool cursor_lit(std::chrono::steady_clock::time_point since, std::chrono::steady_clock::time_point now);
// The next moment after now at which it turns on or off.
std::chrono::steady_clock::time_point next_blink(std::chrono::steady_clock::time_point since,
                                                 std::chrono::steady_clock::time_point now);

struct ScreenOptions {
    int scale = 0;  // 0: the largest that fits the desktop
    bool fullscreen = false;
    bool aspect_4_3 = false;
};

class Screen {
public:
    using Clock = std::chrono::steady_clock;

    // Opens the window; on failure ok() is false and error() says why.
    explicit Screen(const ScreenOptions& options);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    Uint32 window_id() const;

    // Shows the machine if anything visible changed since the last time (the
    // planes, the cursor, its blink, the window itself).
    void show(const machine::Machine& m, Clock::time_point now);
    // When the cursor next blinks, if it is shown.
    bool next_change(Clock::time_point now, Clock::time_point& when) const;
    // The window needs drawing again (exposed, resized, device reset).
    void invalidate(bool textures_lost = false);
    // The cursor starts a new blink, lit (after a key, say).
    void restart_blink(Clock::time_point now) { blink_since_ = now; }

    void toggle_fullscreen();

    // The composed frame as last shown, without the cursor.
    const render::Frame& frame() const { return frame_; }

private:
    bool create_textures();
    void present();

    bool ok_ = false;
    std::string error_;
    bool aspect_4_3_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* stretch_ = nullptr;  // 4:3: the frame enlarged by whole numbers
    int stretch_w_ = 0, stretch_h_ = 0;
    bool targets_ = false;

    render::Frame frame_;
    render::Frame shown_;
    bool composed_ = false;
    bool dirty_ = true;
    std::uint64_t text_gen_ = 0, graphics_gen_ = 0;
    int cursor_col_ = 0, cursor_row_ = 0;
    bool cursor_on_ = false;  // shown and lit in the picture on screen
    Clock::time_point blink_since_ = Clock::now();
    bool cursor_visible_ = false;
};

}  // namespace host::window
