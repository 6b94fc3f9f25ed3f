// himando's entry: reads the command line and hands the machine to a host.
#include <fcntl.h>
#include <unistd.h>

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/host_choice.h"
#include "app/settings.h"
#include "app/version.h"
#include "app/windows_console.h"
#include "host/core/exit_status.h"
#include "host/core/failure.h"
#include "host/core/output.h"
#include "host/core/report.h"

namespace {

// A closed standard descriptor would be taken by the next file opened (the
// display's connection, say) and our messages written into it: each of
// 0, 1 and 2 that is closed is opened on /dev/null first.
#ifndef _WIN32
void fill_standard_descriptors() {
    // Going upward matters: open returns the lowest free number, so with 0 and 2 closed the first
    // open lands on 0 and the next on 2.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1) continue;
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // Needed only when the new descriptor got another number than fd; the spare one is closed
        // after the copy.
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}
#endif

int run(int argc, char** argv) {
    const app::ParseResult parsed = app::parse_with_settings(argc, argv);
    switch (parsed.action) {
    case app::ParseResult::Action::help: std::cout << app::usage_text(); return 0;
    case app::ParseResult::Action::version:
        std::cout << "himando " << app::version << "\n"
                  << "The program: MIT licence. Its character glyphs: GNU Unifont, GPL-2+ (see NOTICE).\n";
        return 0;
    case app::ParseResult::Action::error:
        host::report(parsed.error + " (see himando --help)");
        return host::exit_status::usage;
    case app::ParseResult::Action::run: break;
    }
    // Comes before any host is chosen, so a run that writes the settings opens neither window nor
    // terminal.
    if (parsed.options.write_config) return app::write_settings(parsed.options);
    return app::run_in_host(parsed.options);
}

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
    fill_standard_descriptors();
#else
    app::windows::prepare_console();
    std::vector<std::string> words = app::windows::utf8_arguments();
    std::vector<char*> utf8_argv;
    // These pointers lead into the strings of words, which must stay alive and unchanged until run
    // returns.
    for (std::string& w : words) utf8_argv.push_back(w.data());
    // The closing null, as in C's own argv; argc is taken from words and so does not count it.
    utf8_argv.push_back(nullptr);
    // With no words the argc and argv given to main stay in use.
    if (!words.empty()) {
        argc = static_cast<int>(words.size());
        argv = utf8_argv.data();
    }
#endif
    int status = host::exit_status::usage;
    try {
        status = run(argc, argv);
    } catch (const host::Failure& f) {
        host::report(f);
        return f.status;
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would otherwise take it as an
        // internal error.
        host::report("out of memory");
        return host::exit_status::usage;
    } catch (const std::exception& e) {
        host::report(std::string("internal error: ") + e.what());
        return host::exit_status::usage;
    }
    std::string why;
    // Asked only after run has returned normally: a 0 from --help becomes the usage status if its
    // text could not be written.
    if (!host::stdout_intact(why)) {
        host::report("cannot write to standard output: " + why);
        return host::exit_status::usage;
    }
    return status;
}
