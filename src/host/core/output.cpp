/*
 * Both functions flush stdio before anything else, so that earlier output keeps its place and a
 * failure there is told.
 */
#include "output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace host {

bool write_stdout(std::string_view text, std::string& why) {
    // stdio first: std::cout writes through it, and flushing it through
    // std::cout would lose the reason.
    if (std::fflush(stdout) != 0) {
        why = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        // One call may take only part: of 10 bytes, a return of 4 leaves the other 6 for the next
        // round.
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "nothing written";
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool stdout_intact(std::string& why) {
    if (std::fflush(stdout) != 0) {
        why = std::strerror(errno);
        return false;
    }
    std::cout.flush();
    // The error flag stays set after an earlier failed write, so a loss long before this flush
    // still counts.
    if (std::ferror(stdout) || !std::cout) {
        why = "a write failed";
        return false;
    }
    return true;
}

}  // namespace host
