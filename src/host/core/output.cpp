#include "output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "host/core/file_out.h"

namespace host {

bool write_stdout(std::string_view text, std::string& why) {
    // stdio first: std::cout writes through it, and flushing it through
    // std::cout would lose the reason.
    if (std::fflush(stdout) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (const std::error_code failed = write_standard_output(text)) {
        why = failed.message();
        return false;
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
