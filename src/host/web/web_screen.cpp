#include "web_screen.h"

#include <algorithm>

#include "page.h"
#include "render/palette.h"

namespace host::web {

namespace {

constexpr int width = render::Frame::width, height = render::Frame::height;
constexpr int cell_w = 8, cell_h = 16;

bool on_screen(int col, int row) {
    return col >= 1 && col <= machine::TextPlane::cols && row >= 1 && row <= machine::TextPlane::rows;
}

std::size_t at(int x, int y) { return (static_cast<std::size_t>(y) * width + x) * 4; }

}  // namespace

WebScreen::WebScreen() : shown_(static_cast<std::size_t>(width) * height * 4, 0xFF), clean_(shown_) {}

std::optional<Display::Clock::time_point> WebScreen::next_change(Clock::time_point now) const {
    if (page::hidden()) return std::nullopt;
    return blink_.next_change(now);
}

// The composed cell into both pictures.
void WebScreen::copy_cell(int col, int row) {
    const render::Frame& frame = composer_.frame();
    for (int y = (row - 1) * cell_h; y < row * cell_h; ++y) {
        const std::uint8_t* rgb = frame.pixel((col - 1) * cell_w, y);
        std::uint8_t* clean = &clean_[at((col - 1) * cell_w, y)];
        std::uint8_t* shown = &shown_[at((col - 1) * cell_w, y)];
        for (int x = 0; x < cell_w; ++x, rgb += 3, clean += 4, shown += 4) {
            clean[0] = shown[0] = rgb[0];
            clean[1] = shown[1] = rgb[1];
            clean[2] = shown[2] = rgb[2];
        }
    }
}

// A changed cell; neighbours in a row make one rectangle.
void WebScreen::add_cell(int col, int row) {
    const int x = (col - 1) * cell_w, y = (row - 1) * cell_h;
    const std::size_t n = rects_.size();
    if (n >= 4 && rects_[n - 3] == y && rects_[n - 4] + rects_[n - 2] == x) {
        rects_[n - 2] += cell_w;
        return;
    }
    rects_.insert(rects_.end(), {x, y, cell_w, cell_h});
}

void WebScreen::hand_over(const machine::Machine& m, bool cursor_on) {
    const machine::TextPlane& text = m.text;
    const std::vector<render::CellSpot>& cells = composer_.update(m);
    const bool whole = cells.size() == static_cast<std::size_t>(render::FrameComposer::cells);
    const int col = text.cursor_col(), row = text.cursor_row();
    const bool moved = col != cursor_col_ || row != cursor_row_;
    rects_.clear();
    bool under_cursor = false;  // the cell under the lit cursor was written
    for (const render::CellSpot& c : cells) {
        copy_cell(c.col, c.row);
        if (!whole) add_cell(c.col, c.row);
        under_cursor = under_cursor || (c.col == col && c.row == row);
    }
    // The cell the cursor was lit on shows its character again.
    if (cursor_on_ && (moved || !cursor_on) && on_screen(cursor_col_, cursor_row_)) {
        for (int y = (cursor_row_ - 1) * cell_h; y < cursor_row_ * cell_h; ++y) {
            const std::size_t from = at((cursor_col_ - 1) * cell_w, y);
            std::copy_n(&clean_[from], cell_w * 4, &shown_[from]);
        }
        if (!whole) add_cell(cursor_col_, cursor_row_);
    }
    // The block cursor in the text colour of the cell under it.
    if (cursor_on && on_screen(col, row) && (moved || !cursor_on_ || under_cursor || whole)) {
        const render::Rgb c = render::text_colour(text.at(col, row).attr & machine::attr_bits::colour);
        for (int y = (row - 1) * cell_h; y < row * cell_h; ++y) {
            std::uint8_t* p = &shown_[at((col - 1) * cell_w, y)];
            for (int x = 0; x < cell_w; ++x, p += 4) {
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
            }
        }
        if (!whole) add_cell(col, row);
    }
    if (moved) page::caret(col, row);
    cursor_col_ = col;
    cursor_row_ = row;
    cursor_on_ = cursor_on;
    if (whole) rects_ = {0, 0, width, height};
    if (!rects_.empty()) page::paint(rects_.data(), static_cast<int>(rects_.size() / 4));
}

void WebScreen::show(const machine::Machine& m, Clock::time_point now) { hand_over(m, blink_.follow(m.text, now)); }

void WebScreen::show_ended(const machine::Machine& m) {
    blink_.stop();
    hand_over(m, false);
}

}  // namespace host::web
