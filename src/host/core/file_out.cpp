// The system's side of file_out.h, on POSIX (file_out_windows.cpp is
// Windows').
#include "file_out.h"
#include "file_out_parts.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace host {

using file_out_parts::list_part;
using file_out_parts::listed_parts;
using file_out_parts::random_letters;
using file_out_parts::unlist_part;

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

// Signals held back while a part file is made or goes, so that a handler
// never finds it made and not yet listed.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_{};
};

// A new file, never over one that is there nor through a symbolic link,
// with the mode every other file gets (0666 less the umask).
int create_new(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// Where a part file's bytes end up: the name, or the file a symbolic link
// there points to.
std::string rename_target(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    const std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.c_str(), nullptr), std::free);
    return resolved ? std::string(resolved.get()) : path;
}

std::error_code write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return last_error();
        if (n == 0) return std::make_error_code(std::errc::io_error);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace

std::error_code FileOut::open(const std::string& path, Way way) {
    discard();
    way_ = way;
    direct_ = false;
    if (way == Way::claim) {
        const int fd = create_new(path);
        if (fd < 0) return last_error();
        handle_ = fd;
        written_ = target_ = path;
        return {};
    }
    struct stat st {};
    const bool there = ::stat(path.c_str(), &st) == 0;
    if (there && S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    if (there && !S_ISREG(st.st_mode)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return last_error();
        if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
            handle_ = fd;
            direct_ = true;
            written_ = target_ = path;
            return {};
        }
        ::close(fd);  // it became a regular file meanwhile: written whole after all
    }
    target_ = rename_target(path);
    const SignalsHeld held;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        written_ = way == Way::named_part ? target_ + ".part" : target_ + "." + random_letters(6) + ".part";
        fd = create_new(written_);
        if (fd < 0 && (errno != EEXIST || way == Way::named_part)) break;
    }
    if (fd < 0) {
        const std::error_code why = last_error();
        written_.clear();  // someone else's, or none
        return why;
    }
    handle_ = fd;
    listed_ = way == Way::part && list_part(written_);
    return {};
}

std::error_code FileOut::write(std::string_view bytes) {
    if (!is_open()) return std::make_error_code(std::errc::bad_file_descriptor);
    return write_all(static_cast<int>(handle_), bytes);
}

std::error_code FileOut::write_at(std::uint64_t offset, std::string_view bytes) {
    if (!is_open()) return std::make_error_code(std::errc::bad_file_descriptor);
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(static_cast<int>(handle_), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return last_error();
        if (n == 0) return std::make_error_code(std::errc::io_error);
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return {};
}

std::error_code FileOut::cut_to(std::uint64_t size) {
    if (!is_open()) return std::make_error_code(std::errc::bad_file_descriptor);
    if (direct_) return {};
    const int fd = static_cast<int>(handle_);
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0 || ::lseek(fd, static_cast<off_t>(size), SEEK_SET) < 0)
        return last_error();
    return {};
}

std::error_code FileOut::close_file() {
    if (!is_open()) return {};
    const int fd = static_cast<int>(handle_);
    handle_ = -1;
    // Closed whatever close says: retried, it could close another's descriptor.
    if (::close(fd) != 0 && errno != EINTR) return last_error();
    return {};
}

namespace file_out_parts {

std::error_code move_over(const std::string& part, const std::string& target, bool listed) {
    const SignalsHeld held;
    if (::rename(part.c_str(), target.c_str()) != 0) return last_error();
    if (listed) unlist_part(part);
    return {};
}

void remove(const std::string& part, bool listed) {
    const SignalsHeld held;
    ::unlink(part.c_str());
    if (listed) unlist_part(part);
}

}  // namespace file_out_parts

std::error_code write_standard_output(std::string_view bytes) { return write_all(STDOUT_FILENO, bytes); }

void discard_part_files() noexcept {
    for (std::atomic<char*>& slot : listed_parts)
        if (const char* name = slot.load()) ::unlink(name);
}

}  // namespace host
