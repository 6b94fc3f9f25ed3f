// A file's name as himando holds it, as the standard library's path: the
// bytes as they are on Linux, UTF-8 on Windows (which names files in wide
// characters, and would read a plain string in its own code page).
#pragma once

#include <filesystem>
#include <string>

namespace host {

std::filesystem::path file_path(const std::string& name);

}  // namespace host
