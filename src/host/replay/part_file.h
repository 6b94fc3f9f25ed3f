// A file written whole or not at all: its bytes go into a temporary file
// beside it, NAME.XXXXXX.part, and only once they are all written is that
// renamed over NAME, so that a full disk or a run cut short never leaves half
// a file under the name. The temporary file is made afresh under a name of
// its own: nothing already in the folder (a file from an earlier run, a
// symlink planted by another user of a shared folder) is ever written
// through.
#pragma once

#include <cstdio>
#include <string>

namespace host::replay {

class PartFile {
public:
    PartFile() = default;
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    // One not committed is removed.
    ~PartFile() { discard(); }

    // Makes the temporary file for path; false with error set to the
    // system's reason.
    bool create(const std::string& path, std::string& error);
    // Where the bytes go; null before create.
    std::FILE* stream() const { return file_; }
    // Closes the temporary file and renames it over path; false with error
    // set when any of it fails, and then nothing is left behind.
    bool commit(std::string& error);
    // Closes and removes the temporary file, if there is one.
    void discard();

private:
    std::string path_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
};

// Writes size bytes to path whole or not at all, as above; false with error
// set to the system's reason.
bool write_whole(const std::string& path, const void* data, std::size_t size, std::string& error);

}  // namespace host::replay
