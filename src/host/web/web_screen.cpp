/*
 * Keeps an RGBA copy of the composed screen and tells the page which parts of it to repaint. Both
 * ways of showing go through hand_over: changed cells are copied into rgba_ first, then their
 * rectangles are sent, so the page finds the new pixels in place. The cursor follows, compared
 * with what the page was last told.
 */
#include "web_screen.h"

#include "page.h"
#include "render/palette.h"

namespace host::web {

namespace {

constexpr int width = render::Frame::width, height = render::Frame::height;
constexpr int cell_w = render::cell_width, cell_h = render::cell_height;

bool on_screen(int col, int row) {
    return col >= 1 && col <= machine::TextPlane::cols && row >= 1 && row <= machine::TextPlane::rows;
}

// Byte offset of a pixel, four bytes each: x 8, y 16 gives (16 * 640 + 8) * 4 = 40992.
std::size_t at(int x, int y) { return (static_cast<std::size_t>(y) * width + x) * 4; }

}  // namespace

// The 0xFF fill makes every pixel opaque; copy_cell writes only the three colour bytes and leaves
// alpha alone.
WebScreen::WebScreen() : rgba_(static_cast<std::size_t>(width) * height * 4, 0xFF) {}

// The composed cell into the picture.
void WebScreen::copy_cell(int col, int row) {
    const render::Frame& frame = composer_.frame();
    for (int y = (row - 1) * cell_h; y < row * cell_h; ++y) {
        const std::uint8_t* rgb = frame.pixel((col - 1) * cell_w, y);
        std::uint8_t* out = &rgba_[at((col - 1) * cell_w, y)];
        for (int x = 0; x < cell_w; ++x, rgb += 3, out += 4) {
            out[0] = rgb[0];
            out[1] = rgb[1];
            out[2] = rgb[2];
        }
    }
}

// A changed cell; neighbours in a row make one rectangle.
void WebScreen::add_cell(int col, int row) {
    const int x = (col - 1) * cell_w, y = (row - 1) * cell_h;
    const std::size_t n = rects_.size();
    // Only the last rectangle is tried, so cells merge when they come left to right: columns 3 and
    // 4 of a row become x = 2 * cell_w, width 2 * cell_w.
    if (n >= 4 && rects_[n - 3] == y && rects_[n - 4] + rects_[n - 2] == x) {
        rects_[n - 2] += cell_w;
        return;
    }
    rects_.insert(rects_.end(), {x, y, cell_w, cell_h});
}

void WebScreen::hand_over(const machine::Machine& m, bool cursor_allowed) {
    const machine::TextPlane& text = m.text;
    const std::vector<render::CellSpot>& cells = composer_.update(m);
    const bool whole = cells.size() == static_cast<std::size_t>(render::FrameComposer::cells);
    rects_.clear();
    for (const render::CellSpot& c : cells) {
        copy_cell(c.col, c.row);
        if (!whole) add_cell(c.col, c.row);
    }
    if (whole) rects_ = {0, 0, width, height};
    if (!rects_.empty()) page::paint(rects_.data(), static_cast<int>(rects_.size() / 4));

    Cursor now;
    now.col = text.cursor_col();
    now.row = text.cursor_row();
    now.shown = cursor_allowed && text.cursor_visible() && on_screen(now.col, now.row);
    // A hidden cursor keeps rgb 0, so colour changes beneath it send nothing, and text.at is never
    // asked for a cell off the screen.
    if (now.shown) {
        const render::Rgb c = render::text_colour(text.at(now.col, now.row).attr & machine::attr_bits::colour);
        now.rgb = static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
    }
    const bool moved = now.col != cursor_.col || now.row != cursor_.row;
    if (moved) page::caret(now.col, now.row);
    // A move starts a new blink, as a key does.
    if (now != cursor_ || (restart_blink_ && now.shown)) {
        page::cursor(now.col, now.row, now.rgb, now.shown, moved || restart_blink_);
    }
    cursor_ = now;
    restart_blink_ = false;
}

void WebScreen::show(const machine::Machine& m, Clock::time_point /*now*/) { hand_over(m, true); }

void WebScreen::show_ended(const machine::Machine& m) { hand_over(m, false); }

}  // namespace host::web
