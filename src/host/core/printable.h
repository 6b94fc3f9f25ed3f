// Bytes from outside (a script, a file name) made safe to show in a message:
// control characters and bytes that are not UTF-8 are written \xHH, so that
// nothing reaches the user's terminal as a command, and a long text is cut
// with "…".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// At most max_chars characters of text (each \xHH counting as one).
std::string printable(std::string_view text, std::size_t max_chars = 40);

}  // namespace host
