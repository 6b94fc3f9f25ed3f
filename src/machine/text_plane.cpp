/*
 * Turns two byte streams into character cells on one grid: attributed output bound by the window,
 * plain output by the whole screen. Both move the same cursor, but each stream holds its own
 * unfinished lead byte, so interleaved output cannot join halves from different streams. write
 * stores cells through put_single or put_pair, then advance moves the cursor, wrapping and
 * scrolling through new_line. Overwriting, blanking or scrolling can cut a full-width pair, which
 * unlink and repair_row mend by blanking the orphaned half.
 */
#include "text_plane.h"

#include "cp932.h"

namespace machine {

void TextPlane::reset() {
    for (auto& row : cells_)
        for (auto& c : row) blank_cell(c);
    window_ = whole_screen;
    cursor_col_ = 1;
    cursor_row_ = 1;
    attr_ = normal_attr;
    // Drops a lead byte still waiting for its trail, so it cannot join the first byte written
    // after the reset.
    plain_ = {};
    attributed_ = {};
    ++generation_;
}

CellChar TextPlane::character_at(int col, int row) const {
    const Cell& c = at(col, row);
    switch (c.kind) {
    case CellKind::single: return {CellChar::Part::single, c.byte, 0};
    case CellKind::lead:
        if (col < cols && at(col + 1, row).kind == CellKind::trail)
            return {CellChar::Part::left, c.byte, at(col + 1, row).byte};
        break;
    case CellKind::trail:
        if (col > 1 && at(col - 1, row).kind == CellKind::lead)
            return {CellChar::Part::right, at(col - 1, row).byte, c.byte};
        break;
    }
    return {CellChar::Part::broken, 0, 0};
}

void TextPlane::set_window(int left, int top, int right, int bottom) {
    if (left < 1 || left > right || right > cols || top < 1 || top > bottom || bottom > rows) return;
    window_ = {left, top, right, bottom};
    set_cursor(left, top);
}

// Takes the position unchecked; put_single and put_pair discard writes that fall outside the grid.
void TextPlane::set_cursor(int col, int row) {
    cursor_col_ = col;
    cursor_row_ = row;
    ++generation_;
}

void TextPlane::set_cursor_shape(int shape) {
    cursor_shape_ = shape;
    ++generation_;
}

void TextPlane::set_fkey_row(bool shown) {
    fkey_row_ = shown;
    ++generation_;
}

void TextPlane::clear_window() {
    for (int r = window_.top; r <= window_.bottom; ++r) {
        for (int c = window_.left; c <= window_.right; ++c) blank_cell(cell(c, r));
        // A window edge may cut a pair: with left at 11, blanking the trail in column 11 leaves a
        // lone lead in column 10, which this blanks too.
        repair_row(r);
    }
    set_cursor(window_.left, window_.top);
}

void TextPlane::blank_screen() {
    for (auto& row : cells_)
        for (auto& c : row) blank_cell(c);
    ++generation_;
}

void TextPlane::write_attributed(std::uint8_t byte) { write(byte, attr_, window_, attributed_); }

void TextPlane::write_plain(std::uint8_t byte) { write(byte, normal_attr, whole_screen, plain_); }

void TextPlane::write(std::uint8_t byte, std::uint16_t attr, const Rect& b, Stream& s) {
    if (s.pending_lead) {
        const std::uint8_t lead = s.pending_lead;
        // Cleared before the byte is judged, because a byte that is no trail is then handled below
        // in its own right: a lead followed by '\n' shows a blank and still breaks the line.
        s.pending_lead = 0;
        if (is_sjis_trail(byte)) {
            if (b.left == b.right) {
                // No row of a one-column window holds a full-width character.
                put_single(cursor_col_, cursor_row_, ' ', attr);
                advance(1, b);
                return;
            }
            // A full-width character that would not fit starts the next row.
            if (cursor_col_ + 1 > b.right) {
                // With b.right at 80 and the cursor there, the trail would need column 81. Column
                // 80 keeps what it showed.
                cursor_col_ = b.left;
                new_line(b);
            }
            put_pair(cursor_col_, cursor_row_, lead, byte, attr);
            advance(2, b);
            return;
        }
        // A lead byte without its trail byte shows as a blank.
        put_single(cursor_col_, cursor_row_, ' ', attr);
        advance(1, b);
    }
    if (is_sjis_lead(byte)) {
        s.pending_lead = byte;
        return;
    }
    switch (byte) {
    case '\n':
        // The stream's address tells the two kinds of output apart: plain '\n' also returns to the
        // left edge, attributed '\n' keeps the column and needs '\r' for that.
        if (&s == &plain_) cursor_col_ = b.left;
        new_line(b);
        return;
    case '\r': set_cursor(b.left, cursor_row_); return;
    case '\a': return;
    case '\b':
        // Moves without erasing, and stops at the left edge instead of climbing to the row above.
        if (cursor_col_ > b.left) set_cursor(cursor_col_ - 1, cursor_row_);
        return;
    default: put_single(cursor_col_, cursor_row_, byte, attr); advance(1, b);
    }
}

void TextPlane::put_single(int col, int row, std::uint8_t byte, std::uint16_t attr) {
    if (col < 1 || col > cols || row < 1 || row > rows) return;
    unlink(col, row);
    cell(col, row) = Cell{byte, attr, CellKind::single};
    ++generation_;
}

void TextPlane::put_pair(int col, int row, std::uint8_t lead, std::uint8_t trail, std::uint16_t attr) {
    if (col < 1 || col + 1 > cols || row < 1 || row > rows) return;
    // Both cells must be unlinked: a pair put in columns 5 and 6 over old pairs in 4-5 and 6-7
    // blanks columns 4 and 7.
    unlink(col, row);
    unlink(col + 1, row);
    cell(col, row) = Cell{lead, attr, CellKind::lead};
    cell(col + 1, row) = Cell{trail, attr, CellKind::trail};
    ++generation_;
}

// Overwriting either half of a full-width character blanks the other half.
void TextPlane::unlink(int col, int row) {
    Cell& c = cell(col, row);
    if (c.kind == CellKind::lead && col < cols) {
        Cell& other = cell(col + 1, row);
        // The attribute is left alone, so the blanked half keeps its colour and reverse.
        other.byte = ' ';
        other.kind = CellKind::single;
    } else if (c.kind == CellKind::trail && col > 1) {
        Cell& other = cell(col - 1, row);
        other.byte = ' ';
        other.kind = CellKind::single;
    }
    c.kind = CellKind::single;
}

// Wraps as soon as the last column is filled, not at the next character, so a byte written in the
// bottom right cell scrolls at once.
void TextPlane::advance(int width, const Rect& b) {
    int col = cursor_col_ + width;
    if (col > b.right) {
        cursor_col_ = b.left;
        new_line(b);
        return;
    }
    set_cursor(col, cursor_row_);
}

// The cursor may lie outside b, since plain output ignores the window. With a window on rows 5 to
// 10 and the cursor on row 20, an attributed '\n' scrolls the window and brings the cursor to row
// 10.
void TextPlane::new_line(const Rect& b) {
    if (cursor_row_ >= b.bottom) {
        scroll_up(b);
        set_cursor(cursor_col_ > b.right ? b.left : cursor_col_, b.bottom);
        return;
    }
    set_cursor(cursor_col_ > b.right ? b.left : cursor_col_, cursor_row_ + 1);
}

void TextPlane::scroll_up(const Rect& b) {
    // Runs from the top down so that a row is copied before it is overwritten; a one-row area
    // skips this and is only blanked.
    for (int r = b.top; r < b.bottom; ++r)
        for (int c = b.left; c <= b.right; ++c) cell(c, r) = cell(c, r + 1);
    for (int c = b.left; c <= b.right; ++c) blank_cell(cell(c, b.bottom));
    for (int r = b.top; r <= b.bottom; ++r) repair_row(r);
    ++generation_;
}

// Keeps every full-width character whole after cells were moved or blanked
// inside a window whose edge may have cut one in two.
void TextPlane::repair_row(int row) {
    for (int c = 1; c <= cols; ++c) {
        Cell& cur = cell(c, row);
        const bool lone_lead = cur.kind == CellKind::lead && (c == cols || cell(c + 1, row).kind != CellKind::trail);
        const bool lone_trail = cur.kind == CellKind::trail && (c == 1 || cell(c - 1, row).kind != CellKind::lead);
        if (lone_lead || lone_trail) {
            cur.byte = ' ';
            cur.kind = CellKind::single;
        } else if (cur.kind == CellKind::lead) {
            ++c;  // skip its trail
        }
    }
    ++generation_;
}

}  // namespace machine
