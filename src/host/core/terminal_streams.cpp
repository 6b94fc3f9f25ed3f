/*
 * Checks standard input and output with isatty and puts into words what each one that is not a
 * terminal is instead, going by its file type.
 */
#include "terminal_streams.h"

#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// What a descriptor that is no terminal is.
std::string what_is(int fd) {
    struct stat st {};
    // fstat fails on a descriptor that is not open.
    if (::fstat(fd, &st) != 0) return "closed";
    if (S_ISFIFO(st.st_mode)) return "a pipe";
    if (S_ISREG(st.st_mode)) return "a file";
#ifdef S_ISSOCK
    if (S_ISSOCK(st.st_mode)) return "a socket";
#endif
    // The null device is a character device like others, so it is recognised by its device number,
    // compared with that of /dev/null.
    struct stat null {};
    if (S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev) return "/dev/null";
    return "a device";
}

}  // namespace

std::string not_a_terminal() {
    const bool in = ::isatty(STDIN_FILENO), out = ::isatty(STDOUT_FILENO);
    if (in && out) return {};
    if (!in && !out)
        return "standard input is " + what_is(STDIN_FILENO) + " and standard output " + what_is(STDOUT_FILENO) +
               ", not a terminal";
    return in ? "standard output is " + what_is(STDOUT_FILENO) + ", not a terminal"
              : "standard input is " + what_is(STDIN_FILENO) + ", not a terminal";
}

}  // namespace host
