// What the Windows build does at its start that Linux does not need: files
// opened in binary mode, standard input and output too (a snapshot, a
// script or a WAV file has the same bytes as on Linux, "\n" never written
// as "\r\n" nor a script read up to a Ctrl+Z), the command line in UTF-8
// (Windows gives main its own code page's bytes), the console's output in
// UTF-8, the standard descriptors that a program started without a console
// lacks, and Ctrl+C and closing the console
// ending the run as SIGINT and SIGTERM do on Linux (status 130 and 143)
// where no host takes them itself.
#pragma once

#ifdef _WIN32

#include <string>
#include <vector>

namespace app::windows {

void prepare_console();

// The command line's words in UTF-8, the program's name first.
std::vector<std::string> utf8_arguments();

}  // namespace app::windows

#endif
