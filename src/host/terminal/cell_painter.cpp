#include "cell_painter.h"

#include <curses.h>

#include <algorithm>

#include "machine/sjis.h"

namespace host::terminal {

namespace {

constexpr int rows = CellView::rows;
constexpr int cols = CellView::cols;

// Colour pairs: 1-8 a colour on black, 9-16 black on a colour.
short pair_for(std::uint8_t fg, std::uint8_t bg) { return static_cast<short>(bg == ansi::black ? 1 + fg : 9 + bg); }

}  // namespace

// 24 rows will do: row 25 holds no text while the program runs.
bool CellPainter::too_small() const { return LINES < rows - 1 || COLS < cols; }

void CellPainter::show_size_message() {
    const std::string message = "himando needs a terminal of 80x24 or more; this one is " + std::to_string(COLS) + "x" +
                                std::to_string(LINES) + ".";
    werase(stdscr);
    mvwaddnstr(stdscr, 0, 0, message.c_str(), COLS);
    set_cursor(false);
    wnoutrefresh(stdscr);
    doupdate();
    message_shown_ = true;
    message_stale_ = false;
    gloss_stale_ = true;
    shown_valid_ = false;
    overlays_.clear();
}

void CellPainter::put(int col, int row, char32_t ch, std::uint8_t fg, std::uint8_t bg) {
    const wchar_t text[2] = {static_cast<wchar_t>(ch), 0};
    cchar_t cc;
    if (screen_.colour())
        setcchar(&cc, text, A_NORMAL, pair_for(fg, bg), nullptr);
    else
        setcchar(&cc, text, bg == ansi::black ? A_NORMAL : A_REVERSE, 0, nullptr);
    mvwadd_wch(stdscr, row - 1, col - 1, &cc);
}

void CellPainter::set_cursor(bool visible) {
    const int state = visible ? 1 : 0;
    if (state == cursor_state_) return;
    curs_set(state);
    cursor_state_ = state;
}

Room CellPainter::gloss_room() const { return {rows, 0, std::max(0, LINES - rows), COLS}; }

void CellPainter::draw_cells(const CellView& view, int shown_rows, std::vector<Overlay>& overlays) {
    for (int r = 1; r <= shown_rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            const TermCell& t = view.at(c, r);
            if (t.place == Place::placed) overlays.push_back({c, r, t});
            if (shown_valid_ && t == shown_.at(c, r) && t.place != Place::placed) continue;
            switch (t.place) {
            case Place::single:
            case Place::wide: put(c, r, t.ch, t.fg, t.bg); break;
            case Place::placed:
                put(c, r, U' ', t.fg, t.bg);
                put(c + 1, r, U' ', t.fg, t.bg);
                break;
            case Place::second: break;
            }
        }
    }
}

// A character put by hand that has gone: curses thinks its cells blank
// already, so those rows are drawn again in full.
void CellPainter::redraw_lost_overlays(const std::vector<Overlay>& overlays) {
    for (const Overlay& o : overlays_)
        if (std::find(overlays.begin(), overlays.end(), o) == overlays.end()) wredrawln(stdscr, o.row - 1, 1);
}

void CellPainter::paint(const machine::Machine& m, Clock::time_point /*now*/, bool redraw) {
    if (redraw) {
        shown_valid_ = false;
        message_stale_ = true;
        cursor_state_ = -1;
        gloss_stale_ = true;
    }
    if (too_small()) {
        if (!message_shown_ || message_stale_) show_size_message();
        return;
    }
    const bool changed = !shown_valid_ || m.text.generation() != text_generation_ ||
                         m.graphics.generation() != graphics_generation_ || m.graphics.is_open() != graphics_open_;
    if (!changed) return;
    if (message_shown_) {
        werase(stdscr);
        message_shown_ = false;
    }
    const int cursor_was = cursor_state_;
    const int shown_rows = std::min(LINES, rows);
    options_.fold_row_25 = shown_rows < rows;
    CellView view;
    compose(m, options_, view);

    std::vector<Overlay> overlays;
    draw_cells(view, shown_rows, overlays);
    redraw_lost_overlays(overlays);
    gloss_.show(m, gloss_room(), gloss_stale_);
    gloss_stale_ = false;
    const bool visible = m.text.cursor_visible();
    wmove(stdscr, std::clamp(m.text.cursor_row(), 1, shown_rows) - 1, std::clamp(m.text.cursor_col(), 1, cols) - 1);
    set_cursor(visible);
    wnoutrefresh(stdscr);
    doupdate();

    overlays_ = std::move(overlays);
    write_overlays();
    if (visible && cursor_was != 1) screen_.block_cursor();

    shown_ = view;
    shown_valid_ = true;
    text_generation_ = m.text.generation();
    graphics_generation_ = m.graphics.generation();
    graphics_open_ = m.graphics.is_open();
}

// Curses has drawn blanks where these go; each is put at its column with the
// cursor saved and restored around it, so curses' idea of the cursor and the
// colours stays true. Curses may also have written over one while moving the
// cursor, so all of them are put again after every update.
void CellPainter::write_overlays() {
    const CursesScreen::Moves& mv = screen_.moves();
    if (overlays_.empty() || !mv.usable()) return;
    std::string out = mv.save;
    for (const Overlay& o : overlays_) {
        out += with_params(mv.address, o.row - 1, o.col - 1);
        if (screen_.colour()) {
            out += with_params(mv.set_fg, o.cell.fg);
            out += with_params(mv.set_bg, o.cell.bg);
        } else {
            out += mv.set_fg;
            if (o.cell.bg != ansi::black) out += mv.set_bg;
        }
        out += machine::utf8_encode(o.cell.ch);
    }
    out += mv.restore;
    write_out(out);
}

}  // namespace host::terminal
