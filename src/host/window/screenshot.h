// PrintScreen: the screen as shown, saved as a PNG in the current directory
// (on Windows, in the user's Pictures folder).
#pragma once

#include <ctime>
#include <string>

#include "render/frame.h"

namespace host::window {

// "himando-YYYYMMDD-HHMMSS.png" for the local time t.
std::string screenshot_name(std::time_t t);

// Where screenshots go: "" (the current directory); on Windows the user's
// Pictures folder, or "" where there is none.
std::string screenshot_folder();

// Saves frame in dir under the name for t, or, when that file exists, with
// "-2", "-3", ... before ".png"; never overwrites a file. Returns the path
// written; throws Failure naming it and the reason when it cannot.
std::string save_screenshot(const render::Frame& frame, const std::string& dir, std::time_t t);

}  // namespace host::window
