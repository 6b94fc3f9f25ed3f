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
};

// Thrown by a pump to end the program from a wait (window closed, script done).
struct HostStop {
    int status;
};

// Faults a machine can be told to show at start-up of the graphics plane.
struct Config {
    int colours = 16;
    int driver_error = 0;    // registering the driver gives this, when negative
    int graphics_error = 0;  // initgraph fails with this, when non-zero
};

class Machine {
public:
    explicit Machine(const Config& config = {}) : graphics(config.colours), config_(config) {}

    TextPlane text;
    GraphicsPlane graphics;
    Keyboard keyboard;
    Speaker speaker;

    const Config& config() const { return config_; }

    std::uint64_t now_ms() const { return now_ms_; }
    void advance_clock(std::uint64_t ms) { now_ms_ += ms; }
    void set_clock(std::uint64_t ms) { now_ms_ = ms; }

private:
    Config config_;
    std::uint64_t now_ms_ = 0;
};

}  // namespace machine
