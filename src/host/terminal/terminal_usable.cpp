// CursesScreen::usable, apart: term.h's capability macros would clash with
// the names of the rest of the screen.
#include "curses_screen.h"
#include "host/core/printable.h"

// After our headers, whose names term.h's macros would take.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace host::terminal {

bool CursesScreen::usable(std::string& error) {
    const char* term = std::getenv("TERM");
    const std::string name = printable(term ? term : "", 80);
    int status = 0;
    // A description that is not there is refused here, before newterm, which
    // would keep what it allocated for it.
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        error = "cannot use this terminal (TERM=" + name + ")";
        return false;
    }
    const char* cup = tigetstr("cup");
    const bool places_cursor = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && *cup;
    del_curterm(cur_term);
    if (!places_cursor) {
        error = "this terminal (TERM=" + name + ") cannot place the cursor";
        return false;
    }
    return true;
}

}  // namespace host::terminal
