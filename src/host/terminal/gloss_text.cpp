/*
 * Puts the gloss's lines into the room given, by one of three ways: the terminal's title when the
 * room is empty, bytes straight to the terminal when direct is asked for, or curses' window, which
 * a later refresh sends. Each way keeps to the room's columns, and rows without a line are blanked
 * so that no older text stays.
 */
#include "gloss_text.h"

#include <curses.h>

#include "host/core/printable.h"

namespace host::terminal {

void GlossText::write_direct(const std::vector<std::string>& lines, const Room& room, bool redraw) {
    const CursesScreen::Moves& mv = screen_.moves();
    if (!mv.usable()) return;
    if (redraw) written_.clear();
    // Rows new to the room start as empty strings, the same as a blank line.
    written_.resize(static_cast<std::size_t>(room.rows));
    // Only the lines that changed, each blanked to the room's edge (to the
    // line's end where the room reaches the terminal's).
    const bool to_the_edge = room.left + room.cols >= COLS;
    const std::string clear_to_end = capability("el");
    std::string out;
    for (int r = 0; r < room.rows; ++r) {
        const std::size_t i = static_cast<std::size_t>(r);
        std::string line = i < lines.size() ? printable(lines[i], 1000) : std::string();
        if (line.size() > static_cast<std::size_t>(room.cols)) line.resize(static_cast<std::size_t>(room.cols));
        if (!redraw && line == written_[i]) continue;
        out += with_params(mv.address, room.top + r, room.left) + line;
        // Elsewhere spaces fill the room, as "el" would also wipe what stands to its right: 25
        // bytes in a room of 40 columns get 15 spaces.
        if (to_the_edge && !clear_to_end.empty())
            out += clear_to_end;
        else
            out += std::string(static_cast<std::size_t>(room.cols) - line.size(), ' ');
        written_[i] = line;
    }
    // The attributes are reset after the save, so the text comes out plain. With no line changed
    // nothing is sent.
    if (!out.empty()) write_out(mv.save + capability("sgr0") + out + mv.restore);
}

void GlossText::show(const machine::Machine& m, const Room& room, bool redraw, bool direct) {
    if (!shown_) return;
    // Asked before the early return, so that the follower sees the machine's screen on each call,
    // also when a redraw is due anyway.
    const bool changed = follower_.follow(m);
    if (!changed && valid_ && !redraw) return;
    const std::vector<std::string>& lines = follower_.gloss().lines;
    valid_ = true;
    if (room.empty()) {
        // Once the gloss has had room, a later empty room no longer sets this.
        if (!had_room_) only_in_title_ = true;
        const std::string first = lines.empty() ? std::string() : lines.front();
        if (first != title_ || redraw) screen_.set_title(first);
        title_ = first;
        return;
    }
    had_room_ = true;
    only_in_title_ = false;
    if (direct) {
        write_direct(lines, room, redraw);
        return;
    }
    for (int r = 0; r < room.rows; ++r) {
        const std::size_t i = static_cast<std::size_t>(r);
        wmove(stdscr, room.top + r, room.left);
        if (i < lines.size()) waddnstr(stdscr, lines[i].c_str(), room.cols);
        if (room.left + room.cols >= COLS) {
            wclrtoeol(stdscr);
            continue;
        }
        // the rest of the row, up to the room's right edge
        for (int x = getcurx(stdscr); x < room.left + room.cols; ++x) waddch(stdscr, ' ');
    }
}

}  // namespace host::terminal
