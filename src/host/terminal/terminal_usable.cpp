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
    const char* term = std::getenv("TERM");
    const std::string name = printable(term ? term : "", 80);
    int status = 0;
    // A description that is not there is refused here, before newterm, which
    // would keep what it allocated for it.
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) throw Failure{"cannot use this terminal (TERM=" + name + ")"};
    const char* cup = tigetstr("cup");
    const bool places_cursor = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && *cup;
    del_curterm(cur_term);
    if (!places_cursor) throw Failure{"this terminal (TERM=" + name + ") cannot place the cursor"};
}

}  // namespace host::terminal
