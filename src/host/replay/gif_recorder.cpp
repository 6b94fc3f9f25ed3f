/*
 * Turns the machine's screen into GIF frames, each written only once the moment of the next
 * picture is known, since a frame carries its own delay. show() keeps screen_ up to date from the
 * changed cells, draws the cursor on a copy, picture_, and hands that to picture_at(). There it
 * waits as pending_ until a different picture in a later hundredth makes write_pending() code it
 * against written_, what the GIF shows so far. Moments must not run backwards from call to call,
 * as delays are unsigned differences. finish() writes the last picture and completes the file, so
 * it is called once, at the end.
 */
#include "gif_recorder.h"

#include <algorithm>
#include <stdexcept>

#include "render/palette.h"

namespace host::replay {

namespace {

std::uint32_t packed(const render::Rgb& c) { return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b; }

// Hundredths of a second, to the nearest.
std::uint64_t cs(std::uint64_t ms) { return (ms + 5) / 10; }

// The longest delay a GIF frame holds.
constexpr std::uint64_t max_delay_cs = 65535;

}  // namespace

GifRecorder::GifRecorder(GifFile& file, int colours)
    : file_(file),
      screen_(static_cast<std::size_t>(width) * height),
      picture_(screen_.size()),
      pending_(screen_.size()),
      written_(screen_.size()) {
    // Must be the list the GifFile was given, in the same order: the indices found here go to it
    // unchanged.
    const std::vector<render::Rgb> palette = screen_colours(colours);
    for (std::size_t i = 0; i < palette.size(); ++i) index_[packed(palette[i])] = static_cast<std::uint8_t>(i);
}

std::uint64_t GifRecorder::ms_of(Clock::time_point t) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::time_point()).count());
}

std::uint8_t GifRecorder::index_of(const std::uint8_t* rgb) const {
    const auto found = index_.find(std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2]);
    // A logic_error and not a Failure: the palette is meant to hold every colour the composer
    // draws, so a miss is no fault of the file or the user.
    if (found == index_.end()) throw std::logic_error("a colour outside the GIF's palette");
    return found->second;
}

void GifRecorder::show(const machine::Machine& m, Clock::time_point now) {
    const std::vector<render::CellSpot>& changed = composer_.update(m);
    const render::Frame& frame = composer_.frame();
    for (const render::CellSpot& cell : changed) {
        const render::PixelRect r = render::cell_rect(cell);
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                screen_[static_cast<std::size_t>(y) * width + x] = index_of(frame.pixel(x, y));
    }
    const bool lit = blink_.follow(m.text, now);
    const int col = m.text.cursor_col(), row = m.text.cursor_row();
    // An unlit cursor may move without making a new picture. The first call goes on even when no
    // cell changed, so that there is a picture to begin with.
    if (changed.empty() && have_pending_ && lit == cursor_lit_ && (!lit || (col == cursor_col_ && row == cursor_row_)))
        return;
    cursor_lit_ = lit;
    cursor_col_ = col;
    cursor_row_ = row;
    // The cursor goes on a copy, so that when it blinks off or moves, screen_ still has the cell
    // beneath it.
    picture_ = screen_;
    // The cursor as the window draws it: a block in its cell's text colour.
    if (lit && col >= 1 && col <= machine::TextPlane::cols && row >= 1 && row <= machine::TextPlane::rows) {
        const render::Rgb c = render::text_colour(m.text.at(col, row).attr & machine::attr_bits::colour);
        const std::uint8_t rgb[3] = {c.r, c.g, c.b};
        const std::uint8_t index = index_of(rgb);
        const render::PixelRect r = render::cell_rect({col, row});
        for (int y = r.y; y < r.y + r.height; ++y)
            std::fill_n(&picture_[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(r.x)], r.width, index);
    }
    picture_at(ms_of(now));
}

void GifRecorder::picture_at(std::uint64_t ms) {
    if (have_pending_) {
        // pending_ms_ stays as it is, so the picture already waiting simply lasts longer.
        if (picture_ == pending_) return;
        // Within the same hundredth the later picture takes the earlier's place.
        if (cs(ms) == cs(pending_ms_)) {
            // The moment stays the earlier one. Pictures at 15 and 24 ms both round to 2
            // hundredths, so the second replaces the first, which would have had a delay of 0.
            pending_ = picture_;
            return;
        }
        write_pending(ms);
    }
    pending_ = picture_;
    pending_ms_ = ms;
    have_pending_ = true;
}

PixelRect GifRecorder::changed_rect() const {
    // The bounds start inside out, so the first differing pixel sets all four. Differences at (3,
    // 5) and (7, 6) give left 3, top 5, width 5, height 2; with none, bottom stays -1 and one
    // pixel is returned, as a frame is still needed to carry the delay.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        if (std::equal(&pending_[row], &pending_[row] + width, &written_[row])) continue;
        top = std::min(top, y);
        bottom = y;
        for (int x = 0; x < width; ++x)
            if (pending_[row + x] != written_[row + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    return bottom < 0 ? PixelRect{0, 0, 1, 1} : PixelRect{left, top, right - left + 1, bottom - top + 1};
}

void GifRecorder::write_pending(std::uint64_t until_ms) {
    GifFrame& f = frame_;
    f.rect = first_ ? PixelRect{0, 0, width, height} : changed_rect();
    const PixelRect& r = f.rect;
    f.colour.resize(static_cast<std::size_t>(r.width) * r.height);
    f.shown.resize(f.colour.size());
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(r.top + y) * width + r.left + x;
            const std::size_t i = static_cast<std::size_t>(y) * r.width + x;
            f.colour[i] = pending_[at];
            // In the first frame nothing counts as shown, though written_ is all zeros and may
            // match: no earlier frame has put those pixels there.
            f.shown[i] = !first_ && pending_[at] == written_[at];
        }
    // Both moments are rounded before subtracting: pictures at 14, 26 and 35 ms fall at 1, 3 and 4
    // hundredths, giving delays of 2 and 1, which add up to the rounded whole.
    std::uint64_t delay = cs(until_ms) - cs(pending_ms_);
    file_.frame(f, static_cast<int>(std::min(delay, max_delay_cs)));
    // Longer than a frame can be: the rest in frames that change nothing.
    if (delay > max_delay_cs) {
        f.rect = {0, 0, 1, 1};
        f.colour = {pending_[0]};
        f.shown = {1};
    }
    // The first step takes off what the frame above has shown: a delay of 150000 is written as
    // 65535, 65535 and 18930.
    for (delay -= std::min(delay, max_delay_cs); delay > 0; delay -= std::min(delay, max_delay_cs))
        file_.frame(f, static_cast<int>(std::min(delay, max_delay_cs)));
    // Only now, since changed_rect() and the shown flags above compare with the picture before.
    written_ = pending_;
    first_ = false;
}

void GifRecorder::finish(const machine::Machine& m, std::uint64_t end_ms, bool waiting) {
    const Clock::time_point end = Clock::time_point() + std::chrono::milliseconds(end_ms);
    const Clock::time_point last = end + std::chrono::milliseconds(hold_ms);
    show(m, end);
    // Each blink before last becomes a picture of its own; without a wait for a key the cursor
    // stays as it was at end.
    for (auto t = blink_.next_change(end); waiting && t && *t < last; t = blink_.next_change(*t)) show(m, *t);
    if (have_pending_) write_pending(ms_of(last));
    file_.finish();
}

}  // namespace host::replay
