// Runs the program on a machine until it returns, exits or the host stops it.
#pragma once

#include "machine/machine.h"
#include "platform/binding.h"

namespace host {

struct ProgramEnd {
    bool exited;  // the program ended by itself (returned or called exit)
    int status;
};

ProgramEnd run_program(machine::Machine& m, machine::Pump& pump, const pc98::GraphicsFaults& faults = {});

}  // namespace host
