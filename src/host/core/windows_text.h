// Windows' wide strings and himando's UTF-8, both ways: names of files and
// folders, the command line, the environment. Windows build only.
#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>

namespace host::windows {

std::string utf8_of(const wchar_t* wide);
std::wstring wide_of(std::string_view utf8);

}  // namespace host::windows

#endif
