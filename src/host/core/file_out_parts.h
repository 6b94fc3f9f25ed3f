// What file_out.cpp (POSIX) and file_out_windows.cpp share: the list of the
// part files that an ending run removes, and the part files' names.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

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

}  // namespace host::file_out_parts
