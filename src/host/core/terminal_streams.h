// Whether standard input and output are a terminal, and if not, what they
// are instead, in words for a message: "./himando | tee log" is told that
// its standard output is a pipe, not that there is no terminal.
#pragma once

#include <string>

namespace host {

// Empty when both are one terminal; else, say, "standard output is a pipe,
// not a terminal".
std::string not_a_terminal();

}  // namespace host
