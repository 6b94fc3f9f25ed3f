// What file_out.cpp (POSIX) and file_out_windows.cpp share: the list of the
// part files that an ending run removes, the part files' names, and a
// part's end (file_out_parts.cpp), by the system's calls that each of them
// gives.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <system_error>

namespace host::file_out_parts {

// The part files a signal's handler (on Windows, the console's) removes:
// copies of their names in slots it reads without a lock. A name leaves its
// slot before it is freed.
constexpr std::size_t part_slots = 32;
extern std::atomic<char*> listed_parts[part_slots];

// false when every slot is taken (more at once than a run ever has): that
// one is not removed by a signal.
bool list_part(const std::string& path);
void unlist_part(const std::string& path);

// n letters and digits at random: a part file's name of its own.
std::string random_letters(std::size_t n);

// The system's part, each with the part taken off the list where listed
// (on POSIX with the signals held meanwhile, so that a handler never finds
// it listed and gone): the part moved over its target, replacing the file
// there; the part removed.
std::error_code move_over(const std::string& part, const std::string& target, bool listed);
void remove(const std::string& part, bool listed);

}  // namespace host::file_out_parts
