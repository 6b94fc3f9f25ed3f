/*
 * Reads a whole script into memory under a byte limit and hands it to the parser. load_script
 * calls read_script, then parse_script, and throws the failure that the parser only returns, so a
 * caller gets the faults of both steps as exceptions. Warnings are reported only once the script
 * has parsed.
 */
#include "script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/core/failure.h"
#include "host/core/printable.h"
#include "host/core/report.h"
#include "host/core/windows_text.h"

namespace host {

std::string read_script(const std::string& path) {
    const std::string shown = path == "-" ? "-" : printable(path, 200);
    auto fail = [&](const std::string& why) { return Failure{"cannot read script '" + shown + "': " + why}; };
    const bool from_stdin = path == "-";
#ifdef _WIN32
    // By its wide name: Windows would read path in its own code page.
    const int fd =
        from_stdin ? STDIN_FILENO : ::_wopen(windows::wide_of(path).c_str(), O_RDONLY | O_BINARY | O_CLOEXEC);
#else
    const int fd = from_stdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
    if (fd < 0) throw fail(std::strerror(errno));
    // Closes the descriptor on every way out, the throws included. Standard input was not opened
    // here and stays open.
    struct Closer {
        int fd;
        bool own;
        ~Closer() {
            if (own) ::close(fd);
        }
    } closer{fd, !from_stdin};
    struct stat st {};
    const bool known_size = ::fstat(fd, &st) == 0;
    if (known_size && S_ISDIR(st.st_mode)) throw fail(std::strerror(EISDIR));
    std::string text;
    // A file's size is known: room for it at once, not twice it while the
    // text grows.
    if (known_size && S_ISREG(st.st_mode))
        text.reserve(std::min(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)), max_script_bytes));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            // A signal came before any data did: nothing is lost, so the read is tried again.
            if (errno == EINTR) continue;
            throw fail(std::strerror(errno));
        }
        // Tested before the append, so text never grows past the limit: 67108864 bytes in all
        // still pass, one more throws. The size fstat gave only sets the room reserved; what is
        // really read counts here.
        if (text.size() + static_cast<std::size_t>(n) > max_script_bytes)
            throw fail("larger than " + std::to_string(max_script_bytes >> 20) + " MiB");
        text.append(buf, static_cast<std::size_t>(n));
    }
    // Room more than an eighth over the text is given back: 800 bytes of text may keep a capacity
    // of 900, not 901.
    if (text.capacity() > text.size() + text.size() / 8) text.shrink_to_fit();
    return text;
}

Script load_script(const std::string& path) {
    std::string text = read_script(path);
    Failure error;
    auto script = parse_script(text, path, error);
    if (!script) throw error;
    for (const std::string& warning : script->warnings) report(warning);
    if (path == "-" && text.empty())
        throw Failure{"--replay -: standard input gave no script (it is closed or at its end)"};
    return std::move(*script);
}

}  // namespace host
