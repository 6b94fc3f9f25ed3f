#include "gloss_text.h"

#include <curses.h>

#include "host/core/printable.h"

namespace host::terminal {

void GlossText::write_direct(const std::vector<std::string>& lines, const Room& room) {
    const CursesScreen::Moves& mv = screen_.moves();
    if (!mv.usable()) return;
    std::string out = mv.save + capability("sgr0");
    for (int r = 0; r < room.rows; ++r) {
        const std::size_t i = static_cast<std::size_t>(r);
        std::string line = i < lines.size() ? printable(lines[i], 1000) : std::string();
        line.resize(static_cast<std::size_t>(room.cols), ' ');
        out += with_params(mv.address, room.top + r, room.left) + line;
    }
    write_out(out + mv.restore);
}

void GlossText::show(const machine::Machine& m, const Room& room, bool redraw, bool direct) {
    if (!shown_) return;
    const bool changed = follower_.follow(m);
    if (!changed && valid_ && !redraw) return;
    const std::vector<std::string>& lines = follower_.gloss().lines;
    valid_ = true;
    if (room.empty()) {
        if (!had_room_) only_in_title_ = true;
        const std::string first = lines.empty() ? std::string() : lines.front();
        if (first != title_ || redraw) screen_.set_title(first);
        title_ = first;
        return;
    }
    had_room_ = true;
    only_in_title_ = false;
    if (direct) {
        write_direct(lines, room);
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
