// The gloss: what the program's Japanese screen says, in English, for a
// reader who knows no Japanese, and which keys act on it now. It reads the
// machine's planes only (the screen is recognised by its texts, the results
// and markers are read off it) and never changes them; the hosts show it
// beside the PC-98 screen, never on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace gloss {

enum class Screen {
    none,             // nothing the gloss knows (a blank screen, say)
    title,            // the title box, while the opening jingle plays
    menu,             // the main menu
    check,            // the check screen, an item to choose (the general help)
    height_entry,     // the check screen while the height is typed (the input help)
    weight_entry,     // ... and the weight
    farewell,         // the farewell box
    startup_failure,  // "Graphics error: ..." and "Press any key to halt:"
};

// At most this many lines of at most this many characters, printable
// ASCII, the most important first, so that a host with less room shows the
// first ones: what just happened (a value refused), the results, what the
// screen is and where the user is on it, the keys, then what the rest of
// the screen says.
constexpr std::size_t max_lines = 16;
constexpr std::size_t max_columns = 80;

struct Gloss {
    Screen screen = Screen::none;
    std::vector<std::string> lines;
    bool operator==(const Gloss&) const = default;
};

Gloss gloss_of(const machine::Machine& m);

// A host's gloss kept up to date: read again only when a plane has changed.
class GlossFollower {
public:
    // Whether the lines differ from those of the last call (the first
    // call's from none).
    bool follow(const machine::Machine& m);
    const Gloss& gloss() const { return gloss_; }

private:
    Gloss gloss_;
    bool read_ = false;
    std::uint64_t text_generation_ = 0, graphics_generation_ = 0;
    bool graphics_open_ = false;
};

}  // namespace gloss
