#ifdef _WIN32

#include "windows_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <csignal>
#include <cstdlib>

#include "host/core/exit_status.h"
#include "host/core/windows_text.h"

namespace app::windows {

namespace {

UINT old_output_cp = 0;

void restore_output_cp() {
    if (old_output_cp != 0) SetConsoleOutputCP(old_output_cp);
}

// Last in the chain of handlers: a host that takes these puts its own
// before it.
BOOL WINAPI end_as_by_signal(DWORD type) {
    const int sig = type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
    ExitProcess(static_cast<UINT>(host::exit_status::of_signal(sig)));
}

}  // namespace

void prepare_console() {
    _fmode = _O_BINARY;
    // A closed standard descriptor is opened on NUL, so that nothing meant
    // for it lands in the next file opened.
    for (int fd = 0; fd <= 2; ++fd) {
        if (_get_osfhandle(fd) < 0) {
            const int opened = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
            if (opened >= 0 && opened != fd) {
                _dup2(opened, fd);
                _close(opened);
            }
        }
        _setmode(fd, _O_BINARY);
    }
    if (const UINT cp = GetConsoleOutputCP(); cp != 0 && cp != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        old_output_cp = cp;
        std::atexit(restore_output_cp);
    }
    SetConsoleCtrlHandler(end_as_by_signal, TRUE);
}

std::vector<std::string> utf8_arguments() {
    int n = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
    std::vector<std::string> args;
    for (int i = 0; wide && i < n; ++i) args.push_back(host::windows::utf8_of(wide[i]));
    if (wide) LocalFree(wide);
    return args;
}

}  // namespace app::windows

#endif
