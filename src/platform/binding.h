// What the platform operations act on: the machine, who pumps its waits, and
// the graphics library's own state, including the start-up faults it can be
// told to give (for trying the program's failure paths).
#pragma once

#include "machine/machine.h"

namespace pc98 {

// Results the graphics library gives at start-up instead of success.
struct GraphicsFaults {
    int driver_error = 0;    // registerbgidriver gives this, when negative
    int graphics_error = 0;  // initgraph fails with this, when non-zero
};

// What the graphics library remembers between calls.
struct GraphicsLibrary {
    GraphicsFaults faults;
    int result = 0;  // for graphresult
    int saved_cursor_shape = 0;
    bool saved_fkey_row = false;
};

struct Context {
    machine::Machine& machine;
    machine::Pump& pump;
    GraphicsLibrary graphics;
};

// The context in force. Called with none bound it says so on standard error
// and aborts: the program cannot run without a machine.
Context& context();

// Binds a machine and its pump to the platform operations for the lifetime
// of this object; the graphics library starts afresh.
class Binding {
public:
    Binding(machine::Machine& m, machine::Pump& p, const GraphicsFaults& faults = {});
    ~Binding();
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

private:
    Context context_;
    Context* previous_;
};

}  // namespace pc98
