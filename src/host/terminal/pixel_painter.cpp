/*
 * Draws the machine's screen as one scaled picture and afterwards sends again just the parts that
 * changed. A paint works out the fit, decides whether everything must be drawn again, brings the
 * indexed copy of the frame and the cursor's state up to date, lets curses and the gloss write
 * their text, and sends the image bytes last. The encoders read that indexed copy through the
 * palette, and both belong together: a new palette means every cell has to be indexed afresh. The
 * cursor is laid over the pixels as they are encoded and is not kept in the copy, so a blink costs
 * no more than its cell.
 */
#include "pixel_painter.h"

#include <curses.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "host/core/failure.h"
#include "kitty.h"
#include "render/palette.h"
#include "render/png_file.h"
#include "sixel.h"

namespace host::terminal {

namespace {

constexpr int width = render::screen_width;
constexpr int height = render::screen_height;

// For a of 0 or more and b above 0: 16 over 8 gives 2, and 17 over 8 gives 3.
int ceil_div(int a, int b) { return (a + b - 1) / b; }

// Erases the screen, and with it every sixel image on it.
constexpr const char* erase_screen = "\033[H\033[2J";

}  // namespace

// The products are divided as whole numbers, so the scale rounds down: were the picture 640 pixels
// wide, 170 columns of 8 pixels (1360) would allow 2x. The covered cells round up, since a cell
// the picture covers in part is still taken. An unknown cell size or too little room gives scale
// 0, which fits() and paint() test for.
PictureFit fit_picture(PixelProtocol p, PixelSize cell, int cols, int rows) {
    if (!cell.known()) return {};
    const int usable_rows = p == PixelProtocol::sixel ? rows - 1 : rows;
    const int scale = std::min(cols * cell.width / width, usable_rows * cell.height / height);
    if (scale < 1) return {};
    return {scale, ceil_div(width * scale, cell.width), ceil_div(height * scale, cell.height)};
}

std::vector<CellBox> boxes_to_send(const std::vector<render::CellSpot>& cells, int scale, PixelSize cell,
                                   const PictureFit& fit) {
    // The terminal cells each changed cell touches, marked in a grid.
    std::vector<bool> marked(static_cast<std::size_t>(fit.cols) * fit.rows);
    // Left and top round down and right and bottom round up, so a terminal cell touched in part is
    // sent too. At 1x, pixels 8 to 15 on cells 10 wide give columns [0, 2). Marking a grid also
    // absorbs cells listed twice and edges shared by neighbours.
    for (const render::CellSpot& c : cells) {
        const render::PixelRect r = render::cell_rect(c);
        const int left = r.x * scale / cell.width, right = ceil_div((r.x + r.width) * scale, cell.width);
        const int top = r.y * scale / cell.height, bottom = ceil_div((r.y + r.height) * scale, cell.height);
        for (int y = top; y < std::min(bottom, fit.rows); ++y)
            for (int x = left; x < std::min(right, fit.cols); ++x)
                marked[static_cast<std::size_t>(y) * fit.cols + x] = true;
    }
    // Runs along each row, a run under one just like it joined to it.
    std::vector<CellBox> boxes;
    for (int y = 0; y < fit.rows; ++y) {
        for (int x = 0; x < fit.cols;) {
            if (!marked[static_cast<std::size_t>(y) * fit.cols + x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < fit.cols && marked[static_cast<std::size_t>(y) * fit.cols + end]) ++end;
            // A box grows only if it ended at this row and has the same columns. Columns 2 to 4
            // marked on rows 1 and 2 become the one box {2, 1, 5, 3}; a run of columns 2 to 5 on
            // row 3 then starts a new box. The boxes so never overlap.
            const auto above = std::find_if(boxes.begin(), boxes.end(), [&](const CellBox& b) {
                return b.bottom == y && b.left == x && b.right == end;
            });
            if (above != boxes.end())
                above->bottom = y + 1;
            else
                boxes.push_back({x, y, end, y + 1});
            x = end;
        }
    }
    return boxes;
}

// The screen and the gloss are held by reference and must outlive the painter. The image id comes
// from the process id and lies between 1 and 0xFFFFFF, so it is never 0, which kitty takes as no
// id. It stays the same for the painter's life, so replace and remove reach the image that
// transmit made.
PixelPainter::PixelPainter(CursesScreen& screen, GlossText& gloss, PixelProtocol protocol, PixelSize cell,
                           int colour_registers, PixelSize largest, Clock::time_point now)
    : screen_(screen),
      gloss_(gloss),
      protocol_(protocol),
      cell_(cell),
      registers_(colour_registers),
      largest_(largest),
      id_(static_cast<std::uint32_t>(::getpid()) % 0xFFFFFF + 1),
      indexed_(static_cast<std::size_t>(width) * height),
      blink_(now) {}

bool PixelPainter::fits() const { return fit().scale > 0; }

// Measured from the fit last drawn, so begin_whole must have run first in a paint. One column
// stays blank between picture and gloss: on 200 columns a picture of 100 leaves 99, and the gloss
// starts at column 101. A picture of 130 leaves 69, less than a line, so the rows below are taken
// if there are any, and the narrow strip beside it only if there are none.
Room PixelPainter::gloss_room() const {
    const PictureFit& f = shown_fit_;
    const int spare_cols = COLS - f.cols - 1, spare_rows = LINES - f.rows;
    // Beside the picture where a line fits there whole, else below it.
    constexpr int line = 80;
    if (spare_cols >= line) return {0, f.cols + 1, LINES, spare_cols};
    if (spare_rows >= 1) return {f.rows, 0, spare_rows, COLS};
    if (spare_cols >= 1) return {0, f.cols + 1, LINES, spare_cols};
    return {};
}

// New colours go at the end, so the indices already stored in indexed_ keep their meaning until
// begin_whole replaces the palette.
std::uint8_t PixelPainter::index_of(const render::Rgb& c) {
    const auto it = std::find(palette_.begin(), palette_.end(), c);
    if (it != palette_.end()) return static_cast<std::uint8_t>(it - palette_.begin());
    palette_.push_back(c);
    return static_cast<std::uint8_t>(palette_.size() - 1);
}

// Only the given cells are read from the composed frame; the others keep the indices of earlier
// calls. So after a change of palette the list must hold every cell.
void PixelPainter::take_cells(const std::vector<render::CellSpot>& cells, const machine::Machine& m) {
    const render::Frame& frame = composer_.frame();
    for (const render::CellSpot& c : cells) {
        const render::PixelRect r = render::cell_rect(c);
        render::Rgb last{0, 0, 0};
        // Looked up before the first pixel so that last and last_index agree from the start; after
        // that a run of one colour costs a single search.
        std::uint8_t last_index = index_of(last);
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) {
                const std::uint8_t* p = frame.pixel(x, y);
                const render::Rgb rgb{p[0], p[1], p[2]};
                if (!(rgb == last)) {
                    last = rgb;
                    last_index = index_of(rgb);
                }
                indexed_[static_cast<std::size_t>(y) * width + x] = last_index;
            }
    }
    // Text positions count from 1. With the cursor off the screen the old index stays, which does
    // no harm as changed_cells then leaves the cursor unlit.
    const int col = m.text.cursor_col(), row = m.text.cursor_row();
    if (col >= 1 && col <= machine::TextPlane::cols && row >= 1 && row <= machine::TextPlane::rows)
        cursor_index_ = index_of(render::text_colour(m.text.at(col, row).attr & machine::attr_bits::colour));
}

// The rectangle is in scaled pixels and need not begin on a source pixel's edge. The size of out
// is set here, w * h bytes, row after row.
void PixelPainter::pixels_in(int x0, int y0, int w, int h, std::vector<std::uint8_t>& out) const {
    const int s = shown_fit_.scale;
    const render::PixelRect cursor = render::cell_rect(cursor_);
    out.resize(static_cast<std::size_t>(w) * h);
    const std::size_t row_size = static_cast<std::size_t>(w);
    for (int y = y0; y < y0 + h; ++y) {
        std::uint8_t* o = &out[static_cast<std::size_t>(y - y0) * row_size];
        const int sy = y / s;
        // Rows that come from the same source row are equal, cursor included, so they are copied.
        // The first row of the rectangle has none above it in out and is always built.
        if (y > y0 && (y - 1) / s == sy) {  // the row above, again
            std::copy_n(o - row_size, row_size, o);
            continue;
        }
        const bool cursor_row = cursor_lit_ && sy >= cursor.y && sy < cursor.y + cursor.height;
        const std::uint8_t* src = &indexed_[static_cast<std::size_t>(sy) * width];
        // each source pixel s times (the first, cut by the left edge, fewer)
        std::uint8_t* const row = o;
        // At scale 3 with x0 = 4 and w = 5, the first source pixel is 1 with 2 of its 3 columns
        // left; pixel 2 then fills the other 3. The line below cuts the last pixel at the right
        // edge.
        for (int x = x0, sx = x0 / s, left = s - x0 % s; x < x0 + w; x += left, ++sx, left = s) {
            left = std::min(left, x0 + w - x);
            const std::uint8_t v = src[sx];
            for (int k = 0; k < left; ++k) *o++ = v;
        }
        // the cursor's block over its cell, where the row crosses it
        const int from = std::max(x0, cursor.x * s), to = std::min(x0 + w, (cursor.x + cursor.width) * s);
        if (cursor_row && from < to) std::fill(row + (from - x0), row + (to - x0), cursor_index_);
    }
}

// A box's last cells may reach past the picture, so width and height are cut at the picture's
// edge. Starting on a cell's corner is what lets a cursor address place the image exactly.
std::string PixelPainter::sixel_box(const CellBox& box) const {
    const int x = box.left * cell_.width, y = box.top * cell_.height;
    const int w = std::min(box.right * cell_.width, width * shown_fit_.scale) - x;
    const int h = std::min(box.bottom * cell_.height, height * shown_fit_.scale) - y;
    // Larger than the terminal's largest image (xterm's is 1000 pixels wide
    // however wide its window): in halves, side by side or one above the other.
    if (largest_.known() && w > largest_.width && box.right - box.left > 1) {
        // Split between cells, so each half can again be placed by a cursor address. With cells 8
        // wide and a limit of 1000, columns [0, 200) are 1600 pixels and become [0, 100) and [100,
        // 200). The recursion ends at a single column, which is sent even if it is over the limit.
        const int middle = (box.left + box.right) / 2;
        return sixel_box({box.left, box.top, middle, box.bottom}) + sixel_box({middle, box.top, box.right, box.bottom});
    }
    if (largest_.known() && h > largest_.height && box.bottom - box.top > 1) {
        const int middle = (box.top + box.bottom) / 2;
        return sixel_box({box.left, box.top, box.right, middle}) + sixel_box({box.left, middle, box.right, box.bottom});
    }
    std::vector<std::uint8_t> px;
    pixels_in(x, y, w, h, px);
    // More colours than the terminal has registers: a row of cells at a time.
    if (registers_ > 0 && static_cast<std::size_t>(registers_) < palette_.size() && box.bottom - box.top > 1 &&
        colours_used(w, h, px.data()) > registers_) {
        std::string out;
        for (int r = box.top; r < box.bottom; ++r) out += sixel_box({box.left, r, box.right, r + 1});
        return out;
    }
    return with_params(screen_.moves().address, box.top, box.left) + sixel_image(w, h, px.data(), palette_);
}

// Once the palette is replaced, the indices in indexed_ mean nothing until changed_cells has taken
// every cell again, so a true result must reach it. The clearing here is only noted by curses and
// happens at the doupdate in paint. The removal of the old kitty image is put at the head of out,
// ahead of the new one.
bool PixelPainter::begin_whole(const machine::Machine& m, const PictureFit& f, bool redraw, std::string& out) {
    const bool whole =
        redraw || !image_shown_ || f.scale != shown_fit_.scale || m.graphics.colours() != palette_colours_;
    if (!whole) return false;
    if (image_shown_ && protocol_ == PixelProtocol::kitty) out += kitty::remove(id_);
    clearok(curscr, TRUE);
    werase(stdscr);
    shown_fit_ = f;
    palette_ = render::screen_colours(m.graphics.colours());
    palette_colours_ = m.graphics.colours();
    return true;
}

std::vector<render::CellSpot> PixelPainter::changed_cells(const machine::Machine& m, Clock::time_point now,
                                                          bool& whole) {
    std::vector<render::CellSpot> cells = composer_.update(m);
    // Most of the screen changed (another screen of the program): drawn
    // whole, on a cleared screen, rather than as one image over the other
    // (a terminal keeps each sixel image it was sent until it is covered).
    if (!whole && protocol_ == PixelProtocol::sixel && cells.size() * 2 > render::FrameComposer::cells) {
        whole = true;
        clearok(curscr, TRUE);
        werase(stdscr);
    }
    // A whole picture is encoded from indexed_ alone, so every cell has to be taken, whatever the
    // composer reported.
    if (whole && cells.size() != static_cast<std::size_t>(render::FrameComposer::cells)) {
        cells.clear();
        for (int row = 1; row <= machine::TextPlane::rows; ++row)
            for (int col = 1; col <= machine::TextPlane::cols; ++col) cells.push_back({col, row});
    }
    // Comes before the cursor's cells are added: their pixels in indexed_ are already right, and
    // they only need sending again.
    take_cells(cells, m);
    // The cursor as the window draws it: a block in its cell's text colour.
    const bool lit = blink_.follow(m.text, now);
    const render::CellSpot at{m.text.cursor_col(), m.text.cursor_row()};
    const bool on_screen =
        at.col >= 1 && at.col <= machine::TextPlane::cols && at.row >= 1 && at.row <= machine::TextPlane::rows;
    // The old cell is sent when the cursor went dark or moved, the new one when it lit up or
    // moved. The comparisons need the previous state, so cursor_lit_ and cursor_ are set after
    // them, and before pixels_in reads them.
    if (cursor_lit_ && (!lit || !(at == cursor_))) cells.push_back(cursor_);
    if (lit && on_screen && (!cursor_lit_ || !(at == cursor_))) cells.push_back(at);
    cursor_lit_ = lit && on_screen;
    cursor_ = at;
    return cells;
}

std::vector<std::uint8_t> PixelPainter::png_of(int x, int y, int w, int h) const {
    std::vector<std::uint8_t> px, png;
    pixels_in(x, y, w, h, px);
    // A palette of the colours that occur alone: a cell's file is mostly
    // its palette otherwise.
    std::array<int, 256> slot;
    // Maps a palette index to its place in the file's own palette, numbered as colours are first
    // met: pixels 7, 7, 3 become 0, 0, 1 with the colours of 7 and 3.
    slot.fill(-1);
    std::vector<render::Rgb> colours;
    for (std::uint8_t& p : px) {
        if (slot[p] < 0) {
            slot[p] = static_cast<int>(colours.size());
            colours.push_back(palette_[p]);
        }
        p = static_cast<std::uint8_t>(slot[p]);
    }
    std::string error;
    if (!render::encode_indexed_png(w, h, px.data(), colours, png, error, true))
        throw Failure{"cannot make the picture for kitty's graphics: " + error};
    return png;
}

void PixelPainter::send_kitty(const std::vector<render::CellSpot>& cells, bool whole, std::string& out) {
    const int s = shown_fit_.scale;
    if (whole) {
        out += with_params(screen_.moves().address, 0, 0) + kitty::transmit(id_, png_of(0, 0, width * s, height * s));
        last_pieces_ = 1;
        return;
    }
    // Replacements are placed by pixels within the image, so the cursor need not move. At 2x a run
    // at x 8, 24 wide, is sent at x 16, 48 wide. The pieces add up from the 0 that paint set.
    for (const render::PixelRect& r : render::row_runs(cells)) {
        out += kitty::replace(id_, r.x * s, r.y * s, png_of(r.x * s, r.y * s, r.width * s, r.height * s));
        ++last_pieces_;
    }
}

void PixelPainter::send_sixel(const std::vector<render::CellSpot>& cells, bool whole, std::string& out) {
    const std::vector<CellBox> boxes = whole ? std::vector<CellBox>{{0, 0, shown_fit_.cols, shown_fit_.rows}}
                                             : boxes_to_send(cells, shown_fit_.scale, cell_, shown_fit_);
    for (const CellBox& b : boxes) out += sixel_box(b);
    last_pieces_ = boxes.size();
}

// The order matters: curses may clear the terminal in doupdate, which would wipe an image sent
// before it.
void PixelPainter::paint(const machine::Machine& m, Clock::time_point now, bool redraw) {
    last_bytes_ = last_pieces_ = 0;
    const PictureFit f = fit();
    if (f.scale == 0) return;
    std::string out;
    bool whole = begin_whole(m, f, redraw, out);
    const std::vector<render::CellSpot> cells = changed_cells(m, now, whole);

    curs_set(0);
    wnoutrefresh(stdscr);
    doupdate();
    // The gloss written directly: curses, seeing its lines move on a screen
    // it thinks blank, would scroll the whole screen, the picture with it.
    gloss_.show(m, gloss_room(), whole, true);
    if (cells.empty() && !whole) return;

    const CursesScreen::Moves& mv = screen_.moves();
    // Placing images moves the terminal's cursor without curses knowing, so its position is saved
    // and put back around them.
    out += mv.save;
    if (protocol_ == PixelProtocol::kitty)
        send_kitty(cells, whole, out);
    else
        send_sixel(cells, whole, out);
    out += mv.restore;
    last_bytes_ = out.size();
    image_shown_ = true;
    write_out(out);
}

std::string PixelPainter::leave_sequence() const {
    return protocol_ == PixelProtocol::kitty ? kitty::remove(id_) : std::string(erase_screen);
}

// With image_shown_ false the next paint draws everything again, and clearok makes curses rewrite
// cells that were erased without its knowledge.
void PixelPainter::leave() {
    if (!image_shown_) return;
    write_out(leave_sequence());
    image_shown_ = false;
    clearok(curscr, TRUE);
}

}  // namespace host::terminal
