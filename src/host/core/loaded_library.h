// Libraries loaded while the program runs, for what only some runs need
// (SDL's audio at the first tone, the window's own library when a window
// opens): a run that does not need them neither loads them nor waits for
// them at its start. A library once loaded stays for the rest of the run.
#pragma once

#include <string>

namespace host {

// Loads the shared library named (looked up as the dynamic linker does) or
// at path, with what it needs; throws Failure with the linker's reason.
void* load_library(const std::string& name);

// The address of symbol in library; throws Failure when it has none.
void* library_symbol(void* library, const char* symbol);

}  // namespace host
