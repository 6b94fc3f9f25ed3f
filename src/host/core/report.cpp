#include "report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace host {

namespace {

std::mutex lines_mutex;
int holding = 0;
std::vector<std::string> held;
int own_stderr = -1;  // standard error itself while the libraries are quieted

void write_line(const std::string& line) {
    if (own_stderr < 0) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
        return;
    }
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(own_stderr, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

void report(std::string_view message) {
    std::string line = "himando: ";
    line += message;
    line += '\n';
    const std::lock_guard<std::mutex> lock(lines_mutex);
    if (holding > 0)
        held.push_back(std::move(line));
    else
        write_line(line);
}

void report(const Failure& failure) { report(failure.message); }

HeldReports::HeldReports() {
    const std::lock_guard<std::mutex> lock(lines_mutex);
    ++holding;
}

HeldReports::~HeldReports() {
    const std::lock_guard<std::mutex> lock(lines_mutex);
    if (--holding > 0) return;
    for (const std::string& line : held) write_line(line);
    held.clear();
}

LibrariesQuieted::LibrariesQuieted() {
    const std::lock_guard<std::mutex> lock(lines_mutex);
    std::fflush(stderr);
    own_stderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (own_stderr >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
}

LibrariesQuieted::~LibrariesQuieted() {
    const std::lock_guard<std::mutex> lock(lines_mutex);
    std::fflush(stderr);
    if (own_stderr < 0) return;
    ::dup2(own_stderr, STDERR_FILENO);
    ::close(own_stderr);
    own_stderr = -1;
}

}  // namespace host
