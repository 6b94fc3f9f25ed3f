// The system's side of loaded_library.h on Windows: LoadLibraryW and
// GetProcAddress, names in UTF-8 made wide.
#include <windows.h>

#include "host/core/failure.h"
#include "host/core/windows_text.h"
#include "loaded_library.h"

namespace host {

namespace {

// Windows' own words for error e, on one line.
std::string system_words(DWORD e) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   e, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::string words = windows::utf8_of(text);
    LocalFree(text);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ')) words.pop_back();
    return words.empty() ? "error " + std::to_string(e) : words;
}

}  // namespace

void* load_library(const std::string& name) {
    HMODULE library = LoadLibraryW(windows::wide_of(name).c_str());
    if (!library) throw Failure{name + ": " + system_words(GetLastError())};
    return reinterpret_cast<void*>(library);
}

void* library_symbol(void* library, const char* symbol) {
    const FARPROC address = GetProcAddress(static_cast<HMODULE>(library), symbol);
    if (!address) throw Failure{std::string("no symbol ") + symbol};
    return reinterpret_cast<void*>(address);
}

}  // namespace host
