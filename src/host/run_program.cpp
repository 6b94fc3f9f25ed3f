/*
 * Runs the program bound to the machine and turns its return, ProgramExit or HostStop into a
 * ProgramEnd; exited is false only for HostStop.
 */
#include "run_program.h"

#include "app/app.h"
#include "platform/binding.h"
#include "platform/console.h"

namespace host {

ProgramEnd run_program(machine::Machine& m, machine::Pump& pump) {
    pc98::Binding binding(m, pump);
    try {
        return {true, himando::main()};
    } catch (const pc98::ProgramExit& e) {
        return {true, e.status};
    } catch (const machine::HostStop& s) {
        return {false, s.status};
    }
}

}  // namespace host
