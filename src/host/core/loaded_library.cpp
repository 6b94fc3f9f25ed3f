#include "loaded_library.h"

#include <dlfcn.h>

#include "host/core/failure.h"

namespace host {

namespace {

std::string linker_error(const std::string& fallback) {
    const char* why = ::dlerror();
    return why ? std::string(why) : fallback;
}

}  // namespace

void* load_library(const std::string& name) {
    // Bound lazily, as the libraries the executable names are: binding all
    // of SDL's fifty libraries at once cost milliseconds.
    void* library = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!library) throw Failure{linker_error(name + ": cannot be loaded")};
    return library;
}

void* library_symbol(void* library, const char* symbol) {
    ::dlerror();
    void* address = ::dlsym(library, symbol);
    if (!address) throw Failure{linker_error(std::string("no symbol ") + symbol)};
    return address;
}

}  // namespace host
