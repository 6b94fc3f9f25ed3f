// The system's side of file_out.h on Windows (file_out.cpp is POSIX's), with
// the same guarantees by Windows' own calls: a new file is created with
// CREATE_NEW, which fails on any name that is there, a link included, so
// that nothing is written through a link planted where a part goes; a part
// is moved over its name with MoveFileExW, which replaces the file there.
// Names are UTF-8 inside himando and wide here. An error is the POSIX one
// the Linux build meets in the same case, so that a message reads the same
// on both.
#include <windows.h>

#include <algorithm>

#include "file_out.h"
#include "file_out_parts.h"
#include "host/core/windows_text.h"

namespace host {

using file_out_parts::list_part;
using file_out_parts::listed_parts;
using file_out_parts::random_letters;
using file_out_parts::unlist_part;

namespace {

// Where the name's folders stop existing: the nearest that is there, the
// reason a name below it cannot be made. A file there instead of a folder
// is "not a directory", as on Linux.
std::error_code missing_path(const std::wstring& path) {
    std::wstring parent = path;
    for (;;) {
        const std::size_t slash = parent.find_last_of(L"\\/");
        if (slash == std::wstring::npos || slash == 0) break;
        parent.resize(slash);
        const DWORD attributes = GetFileAttributesW(parent.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) continue;
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::make_error_code(std::errc::not_a_directory);
        break;
    }
    return std::make_error_code(std::errc::no_such_file_or_directory);
}

std::error_code error_of(DWORD e, const std::wstring& path = {}) {
    switch (e) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return std::make_error_code(std::errc::file_exists);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_PATH_NOT_FOUND: return missing_path(path);
    case ERROR_ACCESS_DENIED: {
        const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return std::make_error_code(std::errc::is_a_directory);
        return std::make_error_code(std::errc::permission_denied);
    }
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return std::make_error_code(std::errc::device_or_resource_busy);
    case ERROR_WRITE_PROTECT: return std::make_error_code(std::errc::read_only_file_system);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_FILENAME_EXCED_RANGE: return std::make_error_code(std::errc::filename_too_long);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY: return std::make_error_code(std::errc::invalid_argument);
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return std::make_error_code(std::errc::broken_pipe);
    default: return std::make_error_code(std::errc::io_error);
    }
}

std::error_code last_error(const std::wstring& path = {}) { return error_of(GetLastError(), path); }

HANDLE handle_of(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

// A new file, never over a name that is there. Others may read it and
// move or remove it meanwhile, as on Linux.
HANDLE create_new(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::error_code write_all(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD n = 0;
        if (!WriteFile(h, bytes.data(), chunk, &n, nullptr)) return last_error();
        if (n == 0) return std::make_error_code(std::errc::io_error);
        bytes.remove_prefix(n);
    }
    return {};
}

}  // namespace

std::error_code FileOut::open(const std::string& path, Way way) {
    discard();
    way_ = way;
    direct_ = false;
    const std::wstring wide = windows::wide_of(path);
    if (way == Way::claim) {
        const HANDLE h = create_new(wide);
        if (h == INVALID_HANDLE_VALUE) return last_error(wide);
        handle_ = reinterpret_cast<std::intptr_t>(h);
        written_ = target_ = path;
        return {};
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::make_error_code(std::errc::is_a_directory);
    // A device (NUL, CON) or a pipe is written into as it is.
    if (const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        h != INVALID_HANDLE_VALUE) {
        if (GetFileType(h) != FILE_TYPE_DISK) {
            handle_ = reinterpret_cast<std::intptr_t>(h);
            direct_ = true;
            written_ = target_ = path;
            return {};
        }
        CloseHandle(h);
    }
    target_ = path;
    HANDLE h = INVALID_HANDLE_VALUE;
    std::wstring part;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        written_ = way == Way::named_part ? target_ + ".part" : target_ + "." + random_letters(6) + ".part";
        part = windows::wide_of(written_);
        h = create_new(part);
        if (h == INVALID_HANDLE_VALUE && (GetLastError() != ERROR_FILE_EXISTS || way == Way::named_part)) break;
    }
    if (h == INVALID_HANDLE_VALUE) {
        const std::error_code why = last_error(part);
        written_.clear();  // someone else's, or none
        return why;
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
    listed_ = way == Way::part && list_part(written_);
    return {};
}

std::error_code FileOut::write(std::string_view bytes) {
    if (!is_open()) return std::make_error_code(std::errc::bad_file_descriptor);
    return write_all(handle_of(handle_), bytes);
}

std::error_code FileOut::write_at(std::uint64_t offset, std::string_view bytes) {
    if (!is_open()) return std::make_error_code(std::errc::bad_file_descriptor);
    const HANDLE h = handle_of(handle_);
    if (GetFileType(h) != FILE_TYPE_DISK) return std::make_error_code(std::errc::invalid_seek);
    // As pwrite: the file's own offset stays where it was.
    LARGE_INTEGER was{}, at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(h, LARGE_INTEGER{}, &was, FILE_CURRENT) || !SetFilePointerEx(h, at, nullptr, FILE_BEGIN))
        return last_error();
    const std::error_code written = write_all(h, bytes);
    if (!SetFilePointerEx(h, was, nullptr, FILE_BEGIN) && !written) return last_error();
    return written;
}

std::error_code FileOut::cut_to(std::uint64_t size) {
    if (!is_open()) return std::make_error_code(std::errc::bad_file_descriptor);
    if (direct_) return {};
    const HANDLE h = handle_of(handle_);
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFilePointerEx(h, at, nullptr, FILE_BEGIN) || !SetEndOfFile(h)) return last_error();
    return {};
}

std::error_code FileOut::close_file() {
    if (!is_open()) return {};
    const HANDLE h = handle_of(handle_);
    handle_ = -1;
    if (!CloseHandle(h)) return last_error();
    return {};
}

namespace file_out_parts {

std::error_code move_over(const std::string& part, const std::string& target, bool listed) {
    const std::wstring wide_target = windows::wide_of(target);
    if (!MoveFileExW(windows::wide_of(part).c_str(), wide_target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return last_error(wide_target);
    if (listed) unlist_part(part);
    return {};
}

void remove(const std::string& part, bool listed) {
    DeleteFileW(windows::wide_of(part).c_str());
    if (listed) unlist_part(part);
}

}  // namespace file_out_parts

std::error_code write_standard_output(std::string_view bytes) {
    return write_all(GetStdHandle(STD_OUTPUT_HANDLE), bytes);
}

// From the console's handler, a thread of its own (no signal's handler: it
// may allocate).
void discard_part_files() noexcept {
    for (std::atomic<char*>& slot : listed_parts)
        if (const char* name = slot.load()) DeleteFileW(windows::wide_of(name).c_str());
}

}  // namespace host
