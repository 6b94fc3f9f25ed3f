// Standard output, checked: a write that fails (a full disk, a closed pipe)
// is told, never lost.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Writes all of text to standard output after whatever stdio holds; false
// with the system's reason on failure.
bool write_stdout(std::string_view text, std::string& why);

// At the end of a run: flushes standard output and standard error's stream;
// false with the reason when anything written to standard output was lost.
bool stdout_intact(std::string& why);

}  // namespace host
