#include "binding.h"

#include <unistd.h>

#include <cstdlib>

namespace pc98 {

namespace {

Context* current = nullptr;

}  // namespace

Context& context() {
    if (current == nullptr) {
        // Straight to the descriptor: stdio is more than the page needs.
        static const char message[] = "himando: a console or graphics operation was called with no machine bound\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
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
