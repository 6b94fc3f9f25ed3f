/*
 * Loads the live script before creating the recording, so a script that fails leaves no recording
 * begun; finish has to be called after the run to complete it.
 */
#include "session_keys.h"

#include "host/core/script_file.h"

namespace host {

SessionKeys::SessionKeys(const Options& options) {
    if (options.live) player_.emplace(load_script(options.script), options.speed);
    if (options.record) record_.emplace(*options.record);
}

void SessionKeys::attach(DisplayPump& pump) {
    if (record_) pump.record_into(*record_);
    if (player_) pump.play(*player_);
}

void SessionKeys::finish() {
    if (record_) record_->finish();
}

}  // namespace host
