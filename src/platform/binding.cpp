#include "binding.h"

#include "graphics_state.h"

namespace pc98 {

Bound& bound() {
    static Bound current;
    return current;
}

Binding::Binding(machine::Machine& m, machine::Pump& p) : previous_(bound()) {
    bound() = {&m, &p};
    reset_graphics_state();
}

Binding::~Binding() {
    bound() = previous_;
    reset_graphics_state();
}

}  // namespace pc98
