// The virtual PC-98: text plane over graphics plane, keyboard, speaker and a
// millisecond clock. It knows nothing of who shows it; whoever runs it is a
// Pump, called wherever the program would wait.
#pragma once

#include <cstdint>

#include "graphics_plane.h"
#include "keyboard.h"
#include "speaker.h"
#include "text_plane.h"

namespace machine {

class Machine;

// What the machine needs from the host that runs it. Both calls block the
// program's one thread; the host pumps its events and presents frames there.
class Pump {
public:
    virtual ~Pump() = default;
    // Returns once the keyboard holds a key. May throw HostStop.
    virtual void wait_for_key(Machine& m) = 0;
    // Returns once ms milliseconds have passed; must advance the clock by ms.
    virtual void wait_for_time(Machine& m, std::uint32_t ms) = 0;
    // The program ends with this status (its exit). A host that cannot unwind
    // the program's stack to where it started the program (the page, built
    // without C++ exceptions for size) ends the run here and never returns;
    // every other host returns, and exit unwinds.
    virtual void program_exits(Machine& /*m*/, int /*status*/) {}
};

// Thrown by a pump to end the program from a wait (window closed, script done).
struct HostStop {
    int status;
};

// The hardware: what one PC-98 has that another may not.
struct Config {
    int colours = 16;  // 16 with the 16-colour graphics option, 8 without it
};

class Machine {
public:
    explicit Machine(const Config& config = {}) : graphics(config.colours) {}

    TextPlane text;
    GraphicsPlane graphics;
    Keyboard keyboard;
    Speaker speaker;

    std::uint64_t now_ms() const { return now_ms_; }
    void set_clock(std::uint64_t ms) { now_ms_ = ms; }

private:
    std::uint64_t now_ms_ = 0;
};

}  // namespace machine
