/*
 * Writes prefixed lines to standard error, keeps them back while a HeldReports lives, and still
 * gets them out while LibrariesQuieted points the standard error descriptor at the null device.
 * One mutex guards the hold count, the held lines and the saved stream.
 */
#include "report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace host {

namespace {

std::mutex lines_mutex;
int holding = 0;
std::vector<std::string> held;
std::FILE* own_stderr = nullptr;  // standard error itself while the libraries are quieted

void write_line(const std::string& line) {
    std::FILE* to = own_stderr ? own_stderr : stderr;
    std::fwrite(line.data(), 1, line.size(), to);
    std::fflush(to);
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
    // Holds nest: with two alive, the first to end leaves the count at 1 and writes nothing.
    if (--holding > 0) return;
    for (const std::string& line : held) write_line(line);
    held.clear();
}

LibrariesQuieted::LibrariesQuieted() {
    const std::lock_guard<std::mutex> lock(lines_mutex);
    std::fflush(stderr);
#ifdef _WIN32
    const int own = ::_dup(STDERR_FILENO);
    const int null = ::_open("NUL", _O_WRONLY);
#else
    // The copy is numbered 3 or higher, so it cannot land on a closed standard descriptor.
    const int own = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
#endif
    if (own >= 0 && null >= 0) {
        own_stderr = ::fdopen(own, "w");
        if (own_stderr) ::dup2(null, STDERR_FILENO);
    }
    // Once fdopen succeeds the stream owns this descriptor, and fclose in the destructor closes
    // it.
    if (own >= 0 && !own_stderr) ::close(own);
    if (null >= 0) ::close(null);
}

LibrariesQuieted::~LibrariesQuieted() {
    const std::lock_guard<std::mutex> lock(lines_mutex);
    // What was buffered in stderr meanwhile goes to the null device before the descriptor is
    // restored.
    std::fflush(stderr);
    if (!own_stderr) return;
    ::dup2(::fileno(own_stderr), STDERR_FILENO);
    std::fclose(own_stderr);
    own_stderr = nullptr;
}

}  // namespace host
