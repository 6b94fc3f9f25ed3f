/*
 * Keeps one process-wide pointer to the context in force; a Binding saves the pointer it finds and
 * puts it back when destroyed, so nested bindings must end in reverse order.
 */
#include "binding.h"

#include <cstdio>
#include <cstdlib>

namespace pc98 {

namespace {

Context* current = nullptr;

}  // namespace

Context& context() {
    if (current == nullptr) {
        std::fputs("himando: a console or graphics operation was called with no machine bound\n", stderr);
        std::abort();
    }
    return *current;
}

Binding::Binding(machine::Machine& m, machine::Pump& p, const GraphicsFaults& faults)
    : context_{m, p, GraphicsLibrary{faults}}, previous_(current) {
    current = &context_;
}

Binding::~Binding() { current = previous_; }

}  // namespace pc98
