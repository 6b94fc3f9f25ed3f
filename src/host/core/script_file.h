// A replay script read from a file or standard input, and parsed: what the
// replay runs headless, and what the window and the terminal play live.
#pragma once

#include <string>

#include "host/core/script.h"

namespace host {

// The whole script, up to max_script_bytes; path "-" is standard input.
// Throws Failure naming it.
std::string read_script(const std::string& path);

// The script read and parsed; throws Failure with the first fault, and when
// standard input ("-") gave nothing at all.
Script load_script(const std::string& path);

}  // namespace host
