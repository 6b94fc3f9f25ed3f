/*
 * Turns each way the program can end into a ProgramEnd.
 */
#include "run_program.h"

#include "platform/console.h"
#include "shell/shell.h"

namespace host {

ProgramEnd run_program(machine::Machine& m, machine::Pump& pump, const pc98::GraphicsFaults& faults) {
    // Stands outside the try, so it lasts until main has returned or unwound.
    pc98::Binding binding(m, pump, faults);
    try {
        return {true, himando::main()};
    } catch (const pc98::ProgramExit& e) {
        return {true, e.status};
    } catch (const machine::HostStop& s) {
        return {false, s.status};
    }
}

}  // namespace host
