// What --record and a script played live (--replay SCRIPT with --window or
// --tty) ask of a real-time host: the recording's file created and the
// script read before anything starts, the pump recording and playing
// through the run, and the recording complete under its name at the end.
#pragma once

#include <optional>

#include "host/core/display_pump.h"
#include "host/core/options.h"
#include "host/core/record_file.h"
#include "host/core/script_player.h"

namespace host {

class SessionKeys {
public:
    // Throws Failure (status 2) when the recording cannot be created or the
    // script cannot be read.
    explicit SessionKeys(const Options& options);

    void attach(DisplayPump& pump);
    // The run has ended, by itself or by the user (a closed window, Ctrl+C,
    // a signal): FILE.part becomes FILE. Throws Failure when it cannot.
    void finish();

private:
    std::optional<RecordFile> record_;
    std::optional<ScriptPlayer> player_;
};

}  // namespace host
