// Which machine the platform operations act on, and who pumps its waits.
#pragma once

#include "machine/machine.h"

namespace pc98 {

struct Bound {
    machine::Machine* machine = nullptr;
    machine::Pump* pump = nullptr;
};

// The machine in force; the platform operations need one.
Bound& bound();

// Binds a machine and its pump for the lifetime of this object.
class Binding {
public:
    Binding(machine::Machine& m, machine::Pump& p);
    ~Binding();
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

private:
    Bound previous_;
};

}  // namespace pc98
