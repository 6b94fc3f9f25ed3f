/*
 * Turns the command line into a ParseResult: an action, the options, and a message when something
 * is wrong. parse_options walks argv once, splits "--name=value" and checks each value as it
 * comes; the first fault ends the walk through fail. Its lambdas share the walk's state: take
 * fetches a value and may move the index on, no_value refuses one, and choose holds the host to a
 * single kind.
 */
#include "options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace host {

namespace {

// The whole text must be a number: "16x" fails because parsing stops at the x, and a value too
// large for int fails by its error code. from_chars does not take a leading "+", so it is skipped
// first.
bool parse_int(std::string_view s, int& out) {
    if (s.empty()) return false;
    const char* first = s.data();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), out);
    return ec == std::errc{} && ptr == s.data() + s.size();
}

}  // namespace

// Plain text, not built from the parser: an option added to parse_options has to be added here by
// hand.
std::string usage_text() {
    return "usage: himando [OPTIONS]\n"
           "An obesity checker for the PC-98, on a virtual PC-98.\n"
           "\n"
           "Hosts (without one, a window when a display opens, else the terminal):\n"
           "  --window            insist on a window\n"
           "  --tty               run in the terminal\n"
           "  --replay SCRIPT     run headless from a key script (- for standard input)\n"
           "  --out DIR           with --replay: write snapshots into DIR\n"
           "\n"
           "The machine:\n"
           "  --colors 16|8       graphics with or without the 16-colour option\n"
           "  --driver-error CODE registering the graphics driver fails with CODE\n"
           "  --graphics-error CODE  opening the graphics plane fails with CODE\n"
           "\n"
           "Window and terminal:\n"
           "  --scale N           window scale (default: the largest that fits)\n"
           "  --fullscreen        start full screen (Alt+Enter toggles)\n"
           "  --aspect 4:3        show 640x400 stretched to 4:3, as a PC-98 monitor did\n"
           "  --renderer software|gpu|auto  how the window draws (auto: software)\n"
           "  --mute              no sound\n"
           "  --no-graphics       terminal: do not show the graphics plane\n"
           "\n"
           "  --help              this text\n"
           "  --version           name and version\n"
           "\n"
           "Keys: the PC keyboard as a PC-98 keyboard; End is HELP (a PC keyboard has none).\n";
}

ParseResult parse_options(int argc, char** argv) {
    ParseResult r;
    Options& o = r.options;
    // Options taken before the fault stay in the result, so the caller has to look at action
    // first.
    auto fail = [&](std::string message) {
        r.action = ParseResult::Action::error;
        r.error = std::move(message);
        return r;
    };
    // Kept apart from the host's starting value, so that the first choice passes whatever that is.
    // --tty twice is fine, --tty with --window is refused.
    bool host_chosen = false;
    auto choose = [&](HostKind kind) {
        if (host_chosen && o.host != kind) return false;
        host_chosen = true;
        o.host = kind;
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        bool has_value = false;
        // A bare "--" is left whole and ends as an unknown option. The first "=" splits:
        // "--out=a=b" gives the value "a=b".
        if (arg.size() > 2 && arg.substr(0, 2) == "--") {
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                has_value = true;
            }
        }
        // The next argument is taken whatever it begins with, so "-" can name standard input and
        // "-5" can be a CODE. Raising i keeps the loop from reading it again as an option.
        auto take = [&](std::string_view& v) {
            if (has_value) {
                v = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        // An empty value counts too: "--mute=" is refused like "--mute=1".
        auto no_value = [&]() { return !has_value; };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            // Ends the walk at once: later arguments are not looked at, but a fault before this
            // one has already been returned.
            r.action = ParseResult::Action::help;
            return r;
        } else if (arg == "--version") {
            r.action = ParseResult::Action::version;
            return r;
        } else if (arg == "--replay") {
            if (!take(v)) return fail("--replay needs a SCRIPT (a file, or - for standard input)");
            if (!choose(HostKind::replay)) return fail("--replay cannot be combined with another host");
            o.script = std::string(v);
        } else if (arg == "--out") {
            if (!take(v) || v.empty()) return fail("--out needs a DIR");
            o.out_dir = std::string(v);
        } else if (arg == "--colors" || arg == "--colours") {
            int n = 0;
            if (!take(v) || !parse_int(v, n) || (n != 16 && n != 8)) return fail("--colors takes 16 or 8");
            o.machine.colours = n;
        } else if (arg == "--driver-error") {
            int n = 0;
            // Zero is refused along with positive codes; --graphics-error takes either sign.
            if (!take(v) || !parse_int(v, n) || n >= 0) return fail("--driver-error takes a negative CODE");
            o.faults.driver_error = n;
        } else if (arg == "--graphics-error") {
            int n = 0;
            if (!take(v) || !parse_int(v, n) || n == 0) return fail("--graphics-error takes a non-zero CODE");
            o.faults.graphics_error = n;
        } else if (arg == "--window") {
            if (!no_value()) return fail("--window takes no value");
            if (!choose(HostKind::window)) return fail("--window cannot be combined with another host");
        } else if (arg == "--tty") {
            if (!no_value()) return fail("--tty takes no value");
            if (!choose(HostKind::terminal)) return fail("--tty cannot be combined with another host");
        } else if (arg == "--scale") {
            int n = 0;
            if (!take(v) || !parse_int(v, n) || n < 1 || n > 16)
                return fail("--scale takes a whole number from 1 to 16");
            o.scale = n;
        } else if (arg == "--fullscreen") {
            if (!no_value()) return fail("--fullscreen takes no value");
            o.fullscreen = true;
        } else if (arg == "--aspect") {
            if (!take(v)) return fail("--aspect takes 4:3 or 16:10");
            // 640x400 is 16:10, the same ratio as 8:5, so both turn the stretching off; a later
            // --aspect overrides an earlier one.
            if (v == "4:3")
                o.aspect_4_3 = true;
            else if (v == "16:10" || v == "8:5")
                o.aspect_4_3 = false;
            else
                return fail("--aspect takes 4:3 or 16:10");
        } else if (arg == "--renderer") {
            if (!take(v) || (v != "software" && v != "gpu" && v != "auto"))
                return fail("--renderer takes software, gpu or auto");
            o.renderer = v == "software" ? Renderer::software : v == "gpu" ? Renderer::gpu : Renderer::automatic;
        } else if (arg == "--mute") {
            if (!no_value()) return fail("--mute takes no value");
            o.mute = true;
        } else if (arg == "--no-graphics") {
            if (!no_value()) return fail("--no-graphics takes no value");
            o.no_graphics = true;
        } else {
            return fail("unknown option '" + std::string(arg) + "'");
        }
    }
    // Checked after the loop, so that --out may come before --replay.
    if (o.out_dir && o.host != HostKind::replay) return fail("--out goes with --replay");
    return r;
}

}  // namespace host
