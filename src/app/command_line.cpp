#include "command_line.h"

#include <getopt.h>

#include <charconv>
#include <cstring>
#include <string_view>

namespace app {

using host::HostKind;
using host::Options;
using host::Renderer;

namespace {

bool parse_int(std::string_view s, int& out) {
    if (s.empty()) return false;
    const char* first = s.data();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), out);
    return ec == std::errc{} && ptr == s.data() + s.size();
}

// The program reads a graphics result as a 16-bit signed number.
constexpr int result_min = -32768;
constexpr int result_max = 32767;

enum Id : int {
    opt_help = 'h',
    opt_version = 256,
    opt_window,
    opt_tty,
    opt_replay,
    opt_out,
    opt_wav,
    opt_colors,
    opt_driver_error,
    opt_graphics_error,
    opt_scale,
    opt_fullscreen,
    opt_aspect,
    opt_renderer,
    opt_mute,
    opt_no_graphics,
};

// The options getopt_long knows; "--colours" is the same option as "--colors".
const option long_options[] = {
    {"help", no_argument, nullptr, opt_help},
    {"version", no_argument, nullptr, opt_version},
    {"window", no_argument, nullptr, opt_window},
    {"tty", no_argument, nullptr, opt_tty},
    {"replay", required_argument, nullptr, opt_replay},
    {"out", required_argument, nullptr, opt_out},
    {"wav", required_argument, nullptr, opt_wav},
    {"colors", required_argument, nullptr, opt_colors},
    {"colours", required_argument, nullptr, opt_colors},
    {"driver-error", required_argument, nullptr, opt_driver_error},
    {"graphics-error", required_argument, nullptr, opt_graphics_error},
    {"scale", required_argument, nullptr, opt_scale},
    {"fullscreen", no_argument, nullptr, opt_fullscreen},
    {"aspect", required_argument, nullptr, opt_aspect},
    {"renderer", required_argument, nullptr, opt_renderer},
    {"mute", no_argument, nullptr, opt_mute},
    {"no-graphics", no_argument, nullptr, opt_no_graphics},
    {nullptr, 0, nullptr, 0},
};

// What an option takes, said when its value is missing or wrong.
std::string value_needed(int id) {
    switch (id) {
    case opt_replay: return "--replay needs a SCRIPT (a file, or - for standard input)";
    case opt_out: return "--out needs a DIR";
    case opt_wav: return "--wav needs a FILE";
    case opt_colors: return "--colors takes 16 or 8";
    case opt_driver_error: return "--driver-error takes a negative CODE, -32768 to -1";
    case opt_graphics_error: return "--graphics-error takes a CODE other than 0, -32768 to 32767";
    case opt_scale: return "--scale takes a whole number from 1 to 16";
    case opt_aspect: return "--aspect takes 4:3 or 16:10";
    case opt_renderer: return "--renderer takes software, gpu or auto";
    default: break;
    }
    for (const option& o : long_options)
        if (o.name && o.val == id) return "--" + std::string(o.name) + " takes no value";
    return "bad option";
}

// The option a word names, "--name" or "--name=value", if it names one
// exactly or by an unambiguous prefix, as getopt_long reads it.
const option* named(std::string_view word) {
    if (word.substr(0, 2) != "--") return nullptr;
    word.remove_prefix(2);
    word = word.substr(0, word.find('='));
    const option* found = nullptr;
    for (const option& o : long_options) {
        if (!o.name || std::string_view(o.name).substr(0, word.size()) != word) continue;
        if (word == o.name) return &o;
        if (found && found->val != o.val) return nullptr;
        found = &o;
    }
    return found;
}

}  // namespace

std::string usage_text() {
    return "usage: himando [OPTIONS]\n"
           "An obesity checker for the PC-98, on a virtual PC-98.\n"
           "\n"
           "Hosts (without one, a window when a display opens, else the terminal):\n"
           "  --window               insist on a window\n"
           "  --tty                  run in the terminal\n"
           "  --replay SCRIPT        run headless from a key script (- for standard input)\n"
           "  --out DIR              with --replay: write snapshots into DIR\n"
           "  --wav FILE             with --replay: record the speaker into FILE (WAV)\n"
           "\n"
           "The machine:\n"
           "  --colors 16|8          graphics with or without the 16-colour option\n"
           "                         (also --colours)\n"
           "\n"
           "Window and terminal:\n"
           "  --scale N              window scale 1-16 (default: the largest that fits)\n"
           "  --fullscreen           start full screen (Alt+Enter toggles)\n"
           "  --aspect 4:3|16:10     4:3 stretches 640x400 as a PC-98 monitor did;\n"
           "                         16:10, square pixels, is the default\n"
           "  --renderer MODE        how the window draws: software, gpu or auto\n"
           "                         (the default, which draws in software)\n"
           "  --mute                 no sound\n"
           "  --no-graphics          terminal: do not show the graphics plane\n"
           "\n"
           "Faults to simulate, for testing the start-up failure (every host):\n"
           "  --driver-error CODE    registering the graphics driver fails with CODE,\n"
           "                         -32768 to -1\n"
           "  --graphics-error CODE  opening the graphics plane fails with CODE,\n"
           "                         -32768 to 32767, not 0\n"
           "\n"
           "  -h, --help             this text\n"
           "  --version              name and version\n"
           "\n"
           "Keys: the PC keyboard as a PC-98 keyboard; see man himando.\n";
}

ParseResult parse_options(int argc, char** argv) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](std::string message) {
        r.action = ParseResult::Action::error;
        r.error = std::move(message);
        return r;
    };
    bool host_chosen = false;
    auto choose = [&](HostKind kind) {
        if (host_chosen && o.host != kind) return false;
        host_chosen = true;
        o.host = kind;
        return true;
    };

    // "-": words that are no option come back in order, as 1; ":": a missing
    // value comes back as ':'; opterr = 0: no messages of getopt's own.
    // optind = 0 starts getopt afresh, so that every call parses anew.
    optind = 0;
    opterr = 0;
    for (;;) {
        const int id = getopt_long(argc, argv, "-:h", long_options, nullptr);
        if (id == -1) break;
        const std::string_view v = optarg ? optarg : "";
        switch (id) {
        case 1: return fail("unexpected argument '" + std::string(v) + "'");
        case ':': return fail(value_needed(optopt));
        case '?': {
            // A long option is the word before optind; a short one is optopt.
            const std::string_view word = optind > 0 && optind <= argc ? argv[optind - 1] : "";
            if (word.substr(0, 2) != "--") return fail("unknown option '-" + std::string(1, char(optopt)) + "'");
            if (const option* known = named(word)) return fail(value_needed(known->val));
            return fail("unknown option '" + std::string(word.substr(0, word.find('='))) + "'");
        }
        case opt_help: r.action = ParseResult::Action::help; return r;
        case opt_version: r.action = ParseResult::Action::version; return r;
        case opt_replay:
            if (!choose(HostKind::replay)) return fail("--replay cannot be combined with another host");
            o.script = std::string(v);
            break;
        case opt_out:
            if (v.empty()) return fail(value_needed(id));
            o.out_dir = std::string(v);
            break;
        case opt_wav:
            if (v.empty()) return fail(value_needed(id));
            o.wav = std::string(v);
            break;
        case opt_colors: {
            int n = 0;
            if (!parse_int(v, n) || (n != 16 && n != 8)) return fail(value_needed(id));
            o.machine.colours = n;
            break;
        }
        case opt_driver_error: {
            int n = 0;
            if (!parse_int(v, n) || n < result_min || n >= 0) return fail(value_needed(id));
            o.faults.driver_error = n;
            break;
        }
        case opt_graphics_error: {
            int n = 0;
            if (!parse_int(v, n) || n < result_min || n > result_max || n == 0) return fail(value_needed(id));
            o.faults.graphics_error = n;
            break;
        }
        case opt_window:
            if (!choose(HostKind::window)) return fail("--window cannot be combined with another host");
            break;
        case opt_tty:
            if (!choose(HostKind::terminal)) return fail("--tty cannot be combined with another host");
            break;
        case opt_scale: {
            int n = 0;
            if (!parse_int(v, n) || n < 1 || n > 16) return fail(value_needed(id));
            o.scale = n;
            break;
        }
        case opt_fullscreen: o.fullscreen = true; break;
        case opt_aspect:
            if (v == "4:3")
                o.aspect_4_3 = true;
            else if (v == "16:10" || v == "8:5")
                o.aspect_4_3 = false;
            else
                return fail(value_needed(id));
            break;
        case opt_renderer:
            if (v == "software")
                o.renderer = Renderer::software;
            else if (v == "gpu")
                o.renderer = Renderer::gpu;
            else if (v == "auto")
                o.renderer = Renderer::automatic;
            else
                return fail(value_needed(id));
            break;
        case opt_mute: o.mute = true; break;
        case opt_no_graphics: o.no_graphics = true; break;
        default: return fail("bad option");
        }
    }
    // Anything after "--" is no option either.
    if (optind < argc) return fail("unexpected argument '" + std::string(argv[optind]) + "'");
    if (o.out_dir && o.host != HostKind::replay) return fail("--out goes with --replay");
    if (o.wav && o.host != HostKind::replay) return fail("--wav goes with --replay");
    return r;
}

}  // namespace app
