/*
 * Keeps the part names a signal's handler reads, and ends a FileOut alike on each system.
 * commit(), keep() and discard() close the handle first, then move, leave or remove the file;
 * clearing written_ afterwards makes a later discard(), the destructor's included, do nothing.
 */
#include "file_out_parts.h"

#include <cstring>
#include <memory>
#include <random>

#include "file_out.h"

namespace host {

namespace file_out_parts {

std::atomic<char*> listed_parts[part_slots];

bool list_part(const std::string& path) {
    auto copy = std::make_unique<char[]>(path.size() + 1);
    std::memcpy(copy.get(), path.c_str(), path.size() + 1);
    for (std::atomic<char*>& slot : listed_parts) {
        char* empty = nullptr;
        // Takes the slot only if it is still null; the slot then owns the copy, hence the release.
        if (slot.compare_exchange_strong(empty, copy.get())) {
            copy.release();
            return true;
        }
    }
    return false;
}

void unlist_part(const std::string& path) {
    for (std::atomic<char*>& slot : listed_parts) {
        char* name = slot.load();
        if (name && path == name && slot.compare_exchange_strong(name, nullptr)) {
            delete[] name;
            return;
        }
    }
}

std::string random_letters(std::size_t n) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 pick{std::random_device{}()};
    // sizeof counts the closing NUL: 63 - 2 = 61, the index of the last character, '9'.
    std::uniform_int_distribution<std::size_t> any(0, sizeof letters - 2);
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += letters[any(pick)];
    return s;
}

}  // namespace file_out_parts

FileOut::~FileOut() { discard(); }

std::error_code FileOut::commit() {
    if (!is_open()) return std::make_error_code(std::errc::bad_file_descriptor);
    if (const std::error_code closed = close_file()) {
        // handle_ is already -1 here, so this only removes the file.
        discard();
        return closed;
    }
    // The bytes are already under their own name; written_ left set would have the destructor
    // remove a claimed file.
    if (direct_ || way_ == Way::claim) {
        written_.clear();
        return {};
    }
    if (const std::error_code why = file_out_parts::move_over(written_, target_, listed_)) {
        discard();
        return why;
    }
    listed_ = false;
    written_.clear();
    return {};
}

std::error_code FileOut::keep() {
    const std::error_code closed = close_file();
    // Off the list, so that a later signal does not remove the part kept.
    if (listed_) file_out_parts::unlist_part(written_);
    listed_ = false;
    written_.clear();
    return closed;
}

void FileOut::discard() {
    close_file();
    if (written_.empty()) return;
    if (!direct_) file_out_parts::remove(written_, listed_);
    listed_ = false;
    written_.clear();
}

std::error_code write_whole(const std::string& path, std::string_view bytes) {
    FileOut file;
    if (const std::error_code opened = file.open(path, FileOut::Way::part)) return opened;
    // On failure the destructor removes the part, and path stays as it was.
    if (const std::error_code written = file.write(bytes)) return written;
    return file.commit();
}

}  // namespace host
