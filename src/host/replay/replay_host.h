// The headless host: runs the program from a key script on a virtual clock.
#pragma once

#include "host/core/options.h"

namespace host::replay {

int run_replay(const Options& options);

}  // namespace host::replay
