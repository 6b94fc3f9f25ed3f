/*
 * Converts text both ways in two calls each: the first, without a buffer, returns the length
 * needed, and the second fills a string of that length.
 */
#ifdef _WIN32

#include "windows_text.h"

#include <windows.h>

namespace host::windows {

std::string utf8_of(const wchar_t* wide) {
    if (!wide) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // The count includes the ending null: "ab" gives 3, an empty string 1, a failure 0.
    if (n <= 1) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(n - 1));
    return out;
}

std::wstring wide_of(std::string_view utf8) {
    // MultiByteToWideChar takes a length of 0 as an error.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), n);
    return out;
}

}  // namespace host::windows

#endif
