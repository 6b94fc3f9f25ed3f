/*
 * Opens the window, chooses its scale and keeps what it shows in step with the machine. show() is
 * the centre: it lets the composer update its frame, copies the changed cells into shown_, draws
 * the cursor there and hands shown_, the strip and the changed rectangles to the presenter. dirty_
 * forces a whole picture and is set by whatever disturbs the window. next_change() tells the
 * caller when show() is due again though the machine changed nothing. A GPU presenter that fails,
 * at the start or after a reset, gives way to the surface one.
 */
#include "screen.h"

#include <SDL_error.h>
#include <SDL_keyboard.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/core/beep_flash.h"
#include "host/core/report.h"
#include "host/core/wake.h"
#include "render/cursor.h"

namespace host::window {

namespace {

constexpr auto note_length = std::chrono::seconds(3);
constexpr int title_bar_room = 48;  // pixels kept free for the window's decoration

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
        // An output of 500 x 400 for a 640 x 400 picture has scale 0; the width is the tighter
        // side, so the height becomes 500 * 400 / 640 = 312 and y = 44. Comparing products instead
        // of ratios keeps the test in integers.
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
    // The title bar's room comes off before the division: a usable 1920 x 1040 gives 3 by width
    // but 992 / 400 = 2 by height for a 400 high picture, so the scale is 2.
    const int by_h = (usable_h - title_bar_room) / logical_h;
    return std::max(1, std::min(by_w, by_h));
}

int window_scale(int asked, int usable_w, int usable_h, int logical_w, int logical_h, bool& reduced) {
    const int fits = default_scale(usable_w, usable_h, logical_w, logical_h);
    reduced = asked > fits;
    return asked <= 0 || reduced ? fits : asked;
}

StripFit fit_strip(int usable_w, int usable_h, int picture_scale, int logical_h, std::size_t lines) {
    const int picture_w = render::Frame::width * picture_scale, picture_h = logical_h * picture_scale;
    StripFit most;
    // The larger scale comes first and, within it, below before beside. On 1920 x 1080 with a 400
    // high picture at scale 2, 232 rows are left below: at s = 2 they give 232 / 2 - 8 = 108 rows,
    // 6 lines; at s = 1, 14 lines. Ten lines asked for thus come out below at scale 1.
    for (int s = picture_scale; s >= 1; --s) {
        for (const bool beside : {false, true}) {
            const int room_w = beside ? usable_w - picture_w : picture_w;
            const int room_h = beside ? picture_h : usable_h - title_bar_room - picture_h;
            if (room_w < Strip::width * s || room_h <= 0) continue;
            const int fit = (room_h / s - Strip::top - Strip::bottom) / Strip::glyph_height;
            const std::size_t held = std::min(lines, static_cast<std::size_t>(std::max(0, fit)));
            if (held == lines) return {held, beside, s};
            if (held > most.lines) most = {held, beside, s};
        }
    }
    return most;
}

Screen::Screen(const ScreenOptions& options) : aspect_4_3_(options.aspect_4_3) {
    const int lw = render::Frame::width;
    const int lh = logical_height(aspect_4_3_);
    // Bounds that give exactly scale 1 when the desktop's are unknown and no scale was asked; an
    // asked scale is then taken as it is.
    SDL_Rect usable{0, 0, lw, lh + title_bar_room};
    const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    int scale = options.scale > 0 ? options.scale : 1;
    if (known || options.scale <= 0) {
        bool reduced = false;
        scale = window_scale(options.scale, usable.w, usable.h, lw, lh, reduced);
        if (reduced)
            report("--scale " + std::to_string(options.scale) + " does not fit the desktop (" +
                   std::to_string(usable.w) + "x" + std::to_string(usable.h) + "); using " + std::to_string(scale));
    }
    // The strip in the room the screen leaves; where none is left, the strip
    // below at scale 1, the window taller than the desktop (as the screen
    // alone is at scale 1 on a desktop smaller than it).
    StripFit strip;
    if (options.gloss) {
        strip = known ? fit_strip(usable.w, usable.h, scale, lh, gloss::max_lines) : StripFit{};
        if (strip.lines == 0) strip = {gloss::max_lines, false, 1};
        strip_.beside = strip.beside;
        // Drawn empty to fix the strip's height, which the window size below and the later redraws
        // use.
        draw_strip({}, Strip::height_for(strip.lines), strip_);
    }
    const int strip_w = Strip::width * strip.scale, strip_h = strip_.height * strip.scale;
    const int window_w = strip.beside ? lw * scale + strip_w : std::max(lw * scale, strip_w);
    const int window_h = strip.beside ? std::max(lh * scale, strip_h) : lh * scale + strip_h;
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("himando", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_w, window_h, flags);
    if (!window_) throw Failure{SDL_GetError()};
    SDL_SetWindowMinimumSize(window_, lw / 2, lh / 2);
    if (options.renderer == Renderer::gpu) {
        try {
            presenter_ = texture_presenter(window_, aspect_4_3_);
        } catch (const Failure& f) {
            report("no GPU renderer (" + f.message + "); drawing in software");
        }
    }
    try {
        // Software unless a GPU renderer was asked for: see presenter.h.
        if (!presenter_) presenter_ = surface_presenter(window_, aspect_4_3_);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the window must go here.
        SDL_DestroyWindow(window_);
        throw;
    }
    // Full screen hides the title bar and its close button: the way out, told once.
    if (options.fullscreen) report("full screen: Alt+Enter leaves it");
}

Screen::~Screen() {
    // The presenter draws into the window, so it goes first.
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

void Screen::invalidate(bool textures_lost) {
    dirty_ = true;
    if (!textures_lost) return;
    try {
        presenter_->device_reset();
    } catch (const Failure& f) {
        report("the GPU renderer cannot take the picture again (" + f.message + "); drawing in software");
        presenter_.reset();  // its renderer goes before the window's surface is asked for
        use_presenter(surface_presenter(window_, aspect_4_3_));
    }
}

void Screen::use_presenter(std::unique_ptr<Presenter> presenter) {
    presenter_ = std::move(presenter);
    dirty_ = true;
}

void Screen::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
}

void Screen::note(const std::string& text, Clock::time_point now) {
    // ASCII: Xlib drops a title it cannot convert in the C locale.
    SDL_SetWindowTitle(window_, ("himando - " + text).c_str());
    note_until_ = now + note_length;
}

std::optional<Screen::Clock::time_point> Screen::next_change(Clock::time_point now) const {
    // A flash not yet shown has no end time; it is due at once, and show() starts its clock.
    if (flash_asked_) return now;
    return earliest(earliest(blink_.next_change(now), flash_until_), note_until_);
}

namespace {

SDL_Rect cell_rect(int col, int row) {
    const render::PixelRect r = render::cell_rect({col, row});
    return {r.x, r.y, r.width, r.height};
}

void copy_cell(const render::Frame& from, render::Frame& to, int col, int row) {
    const render::PixelRect r = render::cell_rect({col, row});
    for (int y = r.y; y < r.y + r.height; ++y) {
        const std::size_t at = (static_cast<std::size_t>(y) * render::Frame::width + r.x) * 3;
        std::memcpy(&to.rgb[at], &from.rgb[at], static_cast<std::size_t>(r.width) * 3);
    }
}

// Neighbouring cells of a row as one rectangle.
void add_cell(std::vector<SDL_Rect>& rects, int col, int row) {
    const SDL_Rect r = cell_rect(col, row);
    // Only the last rectangle is looked at, so cells merge when they come left to right in one
    // row: columns 3, 4 and 5 become one rectangle three cells wide.
    if (!rects.empty() && rects.back().y == r.y && rects.back().x + rects.back().w == r.x) {
        rects.back().w += r.w;
        return;
    }
    rects.push_back(r);
}

}  // namespace

bool Screen::follow_gloss(const machine::Machine& m) {
    if (strip_.height == 0 || !gloss_.follow(m)) return false;
    draw_strip(gloss_.gloss().lines, strip_.height, strip_);
    return true;
}

void Screen::show(const machine::Machine& m, Clock::time_point now) {
    const machine::TextPlane& text = m.text;
    if (note_until_ && now >= *note_until_) {
        SDL_SetWindowTitle(window_, "himando");
        note_until_.reset();
    }
    // A flash lasts from the picture that first shows it: a program that
    // runs late (a busy machine) would otherwise let it pass unseen.
    if (flash_asked_) {
        flash_until_ = now + beep_flash::length;
        flash_asked_ = false;
    } else if (flash_until_ && now >= *flash_until_) {
        flash_until_.reset();
    }
    const bool flashing = flash_until_.has_value();
    // The margin lies outside the cells, so a flash that starts or ends needs the whole window
    // drawn.
    bool whole = dirty_ || flashing != flash_shown_;

    const std::vector<render::CellSpot>& cells = composer_.update(m);
    const render::Frame& frame = composer_.frame();
    changed_.clear();
    if (cells.size() == static_cast<std::size_t>(render::FrameComposer::cells)) whole = true;
    const bool moved = text.cursor_col() != cursor_col_ || text.cursor_row() != cursor_row_;
    const bool on = blink_.follow(text, now);
    // A cursor that moves while unlit changes nothing visible. The stored position may then lag
    // behind, which does no harm: it restores a cell only while cursor_on_ is set, and the
    // cursor's return counts as a change.
    const bool cursor_changed = on != cursor_on_ || (on && moved);
    const bool strip_changed = follow_gloss(m);
    if (!whole && cells.empty() && !cursor_changed && !strip_changed) return;

    // Columns and rows count from 1; a cursor outside the plane must not reach the copying and
    // drawing below.
    auto on_screen = [](int col, int row) {
        return col >= 1 && col <= machine::TextPlane::cols && row >= 1 && row <= machine::TextPlane::rows;
    };
    if (whole) {
        // The cursor is drawn into shown_ alone; the composer's frame stays without it and is the
        // source for restoring the cell beneath.
        shown_.rgb = frame.rgb;
    } else {
        for (const render::CellSpot& c : cells) {
            copy_cell(frame, shown_, c.col, c.row);
            add_cell(changed_, c.col, c.row);
        }
        // The cell the cursor was lit on shows its character again.
        if (cursor_on_ && on_screen(cursor_col_, cursor_row_)) {
            copy_cell(frame, shown_, cursor_col_, cursor_row_);
            changed_.push_back(cell_rect(cursor_col_, cursor_row_));
        }
    }
    cursor_col_ = text.cursor_col();
    cursor_row_ = text.cursor_row();
    cursor_on_ = on;
    if (on && on_screen(cursor_col_, cursor_row_)) {
        // Last, since the copies above would wipe the cursor out when its cell is among them.
        render::draw_cursor(text, shown_);
        if (!whole) changed_.push_back(cell_rect(cursor_col_, cursor_row_));
    }
    // Input methods put their candidate window by the cursor.
    int ow = 0, oh = 0;
    presenter_->output_size(ow, oh);
    const SDL_Rect dst = place(ow, oh, aspect_4_3_, strip_.height, strip_.beside).picture;
    const render::PixelRect cell = render::cell_rect({cursor_col_, cursor_row_});
    // From frame pixels to window pixels: with the picture 1280 wide, x = 100 lands 200 to the
    // right of its left edge. A shrunk picture can divide a cell's size to 0, hence the minimum of
    // 1.
    SDL_Rect caret{dst.x + cell.x * dst.w / render::Frame::width, dst.y + cell.y * dst.h / render::Frame::height,
                   std::max(1, cell.width * dst.w / render::Frame::width),
                   std::max(1, cell.height * dst.h / render::Frame::height)};
    SDL_SetTextInputRect(&caret);
    presenter_->present(shown_, strip_, changed_, whole || flashing, flashing);
    strip_.changed = false;
    flash_shown_ = flashing;
    dirty_ = false;
    record_.presented(shown_, whole, changed_.size(), flashing);
}

}  // namespace host::window
