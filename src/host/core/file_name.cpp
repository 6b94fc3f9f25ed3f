/*
 * Builds the path from char8_t on Windows, which the library reads as UTF-8.
 */
#include "file_name.h"

namespace host {

std::filesystem::path file_path(const std::string& name) {
#ifdef _WIN32
    return {std::u8string(name.begin(), name.end())};
#else
    return {name};
#endif
}

}  // namespace host
