// CursesScreen::check_usable, apart: term.h's capability macros would clash with
// the names of the rest of the screen.
#include "curses_screen.h"
#include "host/core/failure.h"
#include "host/core/printable.h"

// After our headers, whose names term.h's macros would take.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace host::terminal {

void CursesScreen::check_usable() {
    const std::string fix = std::string("set TERM to the terminal's type, such as ") + usual_term;
    const char* term = std::getenv("TERM");
    if (!term || !*term) throw Failure{"TERM is not set: " + fix};
    const std::string name = printable(term, 80);
    int status = 0;
    // A description that is not there is refused here, before newterm, which
    // would keep what it allocated for it.
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK)
        throw Failure{"the terminal type TERM=" + name + " is unknown here: " + fix};
    const char* cup = tigetstr("cup");
    const bool places_cursor = has_string_capability(cup) && *cup;
    del_curterm(cur_term);
    if (!places_cursor) throw Failure{"TERM=" + name + " is a terminal that cannot place the cursor: " + fix};
}

}  // namespace host::terminal
