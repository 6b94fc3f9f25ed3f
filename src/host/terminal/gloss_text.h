// The English gloss as text on the terminal, in the room a painter leaves
// for it: as many of its lines as there are rows, each cut to the room's
// width. Where there is no room, its first line is the terminal's title.
#pragma once

#include "curses_screen.h"
#include "gloss/gloss.h"
#include "painter.h"

namespace host::terminal {

class GlossText {
public:
    GlossText(CursesScreen& screen, bool shown) : screen_(screen), shown_(shown) {}

    // Follows the machine's screen; draws the gloss when it changed, or when
    // redraw: through curses, left for it to send, or with direct written
    // straight to the terminal (where curses must not see the lines move).
    void show(const machine::Machine& m, const Room& room, bool redraw, bool direct = false);
    // Whether the gloss had no room but the title (and so a line at the end
    // says that a taller terminal shows it).
    bool only_in_title() const { return only_in_title_; }

private:
    void write_direct(const std::vector<std::string>& lines, const Room& room, bool redraw);

    CursesScreen& screen_;
    bool shown_;
    gloss::GlossFollower follower_;
    bool valid_ = false;
    bool only_in_title_ = false;
    bool had_room_ = false;
    std::string title_;
    std::vector<std::string> written_;  // the lines written directly, as shown
};

}  // namespace host::terminal
