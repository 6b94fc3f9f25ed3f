/*
 * Collects bytes in a randomly named temporary file and renames it to the wanted name on commit. A
 * PartFile goes from create() through writes to stream() to commit(); a failure on the way, or
 * destruction before the commit, ends in discard(). write_whole() runs that sequence for a single
 * buffer.
 */
#include "part_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace host::replay {

namespace {

// The - 2 leaves out the closing NUL and makes the bound inclusive: 62 characters, indices 0 to
// 61.
std::string random_letters(std::size_t n) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 pick{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> any(0, sizeof letters - 2);
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += letters[any(pick)];
    return s;
}

}  // namespace

// Starts by discarding an unfinished file, so one object can serve several paths in turn.
bool PartFile::create(const std::string& path, std::string& error) {
    discard();
    // mkstemp would make the file 0600; this one gets the mode every other
    // file does (0666 less the umask), so that the others of a shared folder
    // can read it. O_EXCL makes a new file or fails, also on a symlink.
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary_ = path + "." + random_letters(6) + ".part";
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try; other errors, such as a missing folder,
        // would meet the next name too.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = std::strerror(errno);
        temporary_.clear();
        return false;
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        // The reason is taken before close and unlink can change errno.
        error = std::strerror(errno);
        ::close(fd);
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    path_ = path;
    return true;
}

bool PartFile::commit(std::string& error) {
    if (!file_) {
        error = std::strerror(EBADF);
        return false;
    }
    // Buffered bytes may reach the disk only now, so a full disk can show up here. The stream is
    // closed even after a failed flush, and the first error is the one reported.
    const bool flushed = std::fflush(file_) == 0;
    const int flush_errno = errno;
    const bool closed = std::fclose(file_) == 0;
    const int close_errno = errno;
    file_ = nullptr;
    if (!flushed || !closed) {
        error = std::strerror(!flushed ? flush_errno : close_errno);
        discard();
        return false;
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        error = std::strerror(errno);
        discard();
        return false;
    }
    // With the name forgotten, the destructor has nothing left to remove.
    temporary_.clear();
    return true;
}

void PartFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

// On a failed write the PartFile's destructor removes the temporary file. A size of 0 succeeds and
// makes an empty file.
bool write_whole(const std::string& path, const void* data, std::size_t size, std::string& error) {
    PartFile part;
    if (!part.create(path, error)) return false;
    errno = 0;
    if (std::fwrite(data, 1, size, part.stream()) != size) {
        error = std::strerror(errno ? errno : EIO);
        return false;
    }
    return part.commit(error);
}

}  // namespace host::replay
