// The terminal host: the machine in a terminal, through ncursesw.
#pragma once

#include <string_view>

#include "host/core/options.h"

namespace host::terminal {

int run_terminal(const Options& options);

// What to do with the locale the environment gives (its LC_CTYPE name and
// codeset): keep a UTF-8 one, take C.UTF-8 instead of C or POSIX, or stop.
enum class LocaleStep { keep, use_c_utf8, stop };
LocaleStep locale_step(std::string_view ctype_name, std::string_view codeset);

}  // namespace host::terminal
