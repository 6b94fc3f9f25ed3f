/*
 * Keys go straight to a file descriptor with no buffer between, first into the .part file, which
 * takes its final name only in finish(). The first failed write is kept in error_, and it turns
 * each later write into nothing. An open fd_ means that finish() has not run, and the destructor
 * then decides whether the .part file stays.
 */
#include "record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/core/failure.h"
#include "host/core/printable.h"
#include "host/core/report.h"

namespace host {

RecordFile::RecordFile(const std::string& path) : path_(path), part_(path + ".part") {
    fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        const int why = errno;
        std::string message = "cannot record into '" + printable(part_, 200) + "': " + std::strerror(why);
        if (why == EEXIST) message += " (left by a recording that did not end? move it away first)";
        throw Failure{message};
    }
    write(ScriptWriter::header());
    // The destructor does not run when a constructor throws, so the file is closed and removed
    // here.
    if (error_ != 0) {
        const int why = error_;
        ::close(fd_);
        ::unlink(part_.c_str());
        throw Failure{"cannot record into '" + printable(part_, 200) + "': " + std::strerror(why)};
    }
}

RecordFile::~RecordFile() {
    if (fd_ < 0) return;
    ::close(fd_);
    if (!any_key_) ::unlink(part_.c_str());
}

void RecordFile::write(const std::string& text) {
    if (error_ != 0 || fd_ < 0) return;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void RecordFile::typed(std::uint16_t key, std::uint64_t ms) {
    // Set before the write, so a .part file whose only key failed is still kept.
    any_key_ = true;
    if (error_ != 0) return;
    write(writer_.key(key, ms));
    if (error_ != 0)
        report("cannot write the recording '" + printable(part_, 200) + "': " + std::strerror(error_) +
               "; the session goes on unrecorded");
}

void RecordFile::finish() {
    if (fd_ < 0) return;
    write(writer_.ending());
    const int fd = fd_;
    // Cleared before anything below can throw: the destructor then neither closes the descriptor
    // twice nor removes the .part file.
    fd_ = -1;
    // Closing can bring a late write error, which counts only when no earlier one is kept.
    if (::close(fd) != 0 && error_ == 0) error_ = errno;
    if (error_ != 0)
        throw Failure{"the recording is incomplete: what could be written is in '" + printable(part_, 200) + "'"};
    if (::rename(part_.c_str(), path_.c_str()) != 0)
        throw Failure{"cannot rename the recording '" + printable(part_, 200) + "' to '" + printable(path_, 200) +
                      "': " + std::strerror(errno)};
}

}  // namespace host
