// The screen as terminal cells: the text in the terminal's colours, the
// graphics plane as braille in the blank cells (cell_view.h), the cursor the
// terminal's own, and the gloss in the rows below the screen. Only cells that
// changed are sent.
#pragma once

#include <string>
#include <vector>

#include "cell_view.h"
#include "curses_screen.h"
#include "gloss_text.h"
#include "painter.h"

namespace host::terminal {

class CellPainter final : public Painter {
public:
    CellPainter(CursesScreen& screen, GlossText& gloss, const ViewOptions& options)
        : screen_(screen), gloss_(gloss), options_(options) {}

    // A terminal of 24 rows shows rows 1-24 with row 25's graphics folded
    // into row 24 (ViewOptions::fold_row_25). A terminal smaller than 80 x 24
    // shows one line saying so instead.
    void paint(const machine::Machine& m, Clock::time_point now, bool redraw) override;

private:
    struct Overlay {
        int col, row;
        TermCell cell;
        bool operator==(const Overlay&) const = default;
    };

    bool too_small() const;
    void show_size_message();
    void put(int col, int row, char32_t ch, std::uint8_t fg, std::uint8_t bg);
    // The cells that differ from what is shown; the characters put by hand
    // collected into overlays.
    void draw_cells(const CellView& view, int shown_rows, std::vector<Overlay>& overlays);
    void redraw_lost_overlays(const std::vector<Overlay>& overlays);
    void write_overlays();
    void set_cursor(bool visible);
    Room gloss_room() const;

    CursesScreen& screen_;
    GlossText& gloss_;
    ViewOptions options_;

    // What the terminal shows, when it shows the machine.
    CellView shown_;
    bool shown_valid_ = false;
    std::vector<Overlay> overlays_;
    std::uint64_t text_generation_ = 0;
    std::uint64_t graphics_generation_ = 0;
    bool graphics_open_ = false;
    int cursor_state_ = -1;  // -1 unknown, 0 hidden, 1 shown
    bool message_shown_ = false;
    bool message_stale_ = false;
    bool gloss_stale_ = true;  // the gloss's rows are drawn again
};

}  // namespace host::terminal
