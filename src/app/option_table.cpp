/*
 * Holds the command line's options as constant data, with the functions that read, check and
 * describe their values. A row gives its kind, limits and wording, and may carry set, which stores
 * a value into Options, and get, which turns the stored value back into text. read_value checks an
 * argument by the row's kind and leaves the result in a Given, from which set then takes it. Texts
 * with {min}, {max} or {choices} go through filled, so the wording follows the same limits as the
 * checks.
 */
#include "option_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace app {

namespace {

using host::HostKind;
using host::Options;
using host::Renderer;
using host::TtyGraphics;

// The program reads a graphics result as a 16-bit signed number.
constexpr int result_min = -32768;
constexpr int result_max = 32767;

// These are compared by number, not by word, so 016 or +16 also picks 16; the words serve the help
// and the messages.
constexpr Choice colours[] = {{"16", 16}, {"8", 8}};
// The value is a flag: 1 sets aspect_4_3, 0 clears it. 8:5 is read like 16:10, but as it is not
// offered, word_of turns 0 back into 16:10.
constexpr Choice aspects[] = {{"4:3", 1}, {"16:10", 0}, {"8:5", 0, false}};
// The enumerators are kept as int so that one Choice type serves several enums. The row's set
// casts the number back without a range check, because read_value takes it from this list alone.
constexpr Choice renderers[] = {{"software", static_cast<int>(Renderer::software)},
                                {"gpu", static_cast<int>(Renderer::gpu)},
                                {"auto", static_cast<int>(Renderer::automatic)}};
constexpr Choice tty_graphics[] = {{"auto", static_cast<int>(TtyGraphics::automatic)},
                                   {"sixel", static_cast<int>(TtyGraphics::sixel)},
                                   {"kitty", static_cast<int>(TtyGraphics::kitty)},
                                   {"braille", static_cast<int>(TtyGraphics::braille)},
                                   {"none", static_cast<int>(TtyGraphics::none)}};

// A settings file is read back through switch_value, so both words must stay among those it knows.
std::string yes_no(bool on) { return on ? "yes" : "no"; }

// The word of the choice whose value is v.
std::string word_of(std::span<const Choice> choices, int v) {
    for (const Choice& c : choices)
        if (c.value == v && c.offered) return std::string(c.word);
    // An empty result makes settings_text write a commented line instead of a setting.
    return {};
}

constexpr OptionGroup groups[] = {
    {Group::hosts, "Hosts (without one, a window when a display opens, else the terminal):", "Hosts"},
    {Group::machine, "The machine:", "The machine"},
    {Group::screen, "Window and terminal:", "Window and terminal"},
    {Group::faults,
     "Faults to simulate, for testing the start-up failure (every host):", "Faults to simulate, for testing"},
    {Group::settings, "The settings file (the machine's, the window's and the terminal's options):", "Settings"},
    {Group::about, "", "Help and version"},
};

// The initialisers must follow the order in which Option declares its fields, and a field left out
// keeps its default: a row without kind is a switch. The lambdas capture nothing, which lets them
// convert to plain function pointers. A machine or screen row with a set is also a setting, so its
// get must give text that reads back as the same value, or an empty string.
const Option table[] = {
    {.name = "window", .group = Group::hosts, .help = "insist on a window", .host = HostKind::window},
    {.name = "tty", .group = Group::hosts, .help = "run in the terminal", .host = HostKind::terminal},
    {.name = "record",
     .value = "FILE",
     .group = Group::hosts,
     .help = "window and terminal: write the keys typed into FILE,\na script for --replay",
     .kind = ValueKind::text,
     .takes = "needs a FILE",
     .may_be_empty = false,
     .typed_only = true,
     .set = [](Options& o, const Given& v) { o.record = std::string(v.text); }},
    {.name = "replay",
     .value = "SCRIPT",
     .group = Group::hosts,
     .help = "run headless from a key script (- for standard input);\nwith --window or --tty, play it live",
     .kind = ValueKind::text,
     .takes = "needs a SCRIPT (a file, or - for standard input)",
     .host = HostKind::replay,
     .set = [](Options& o, const Given& v) { o.script = std::string(v.text); }},
    {.name = "out",
     .value = "DIR",
     .group = Group::hosts,
     .help = "with --replay: write snapshots into DIR (-: the\nfinal one to standard output)",
     .kind = ValueKind::text,
     .takes = "needs a DIR",
     .may_be_empty = false,
     .replay_only = true,
     .set = [](Options& o, const Given& v) { o.out_dir = std::string(v.text); }},
    {.name = "wav",
     .value = "FILE",
     .group = Group::hosts,
     .help = "with --replay: record the speaker into FILE (WAV)",
     .kind = ValueKind::text,
     .takes = "needs a FILE",
     .may_be_empty = false,
     .replay_only = true,
     .set = [](Options& o, const Given& v) { o.wav = std::string(v.text); }},
    {.name = "gif",
     .value = "FILE",
     .group = Group::hosts,
     .help = "with --replay: the session as an animated GIF, its\nkeys at their times",
     .kind = ValueKind::text,
     .takes = "needs a FILE",
     .may_be_empty = false,
     .replay_only = true,
     .set = [](Options& o, const Given& v) { o.gif = std::string(v.text); }},
    {.name = "speed",
     .value = "X",
     .group = Group::hosts,
     .help = "a script played live or into a GIF: its pauses\ndivided by X (2, 0.5; 0.01 to {max})",
     .kind = ValueKind::decimal,
     .takes = "takes a number from 0.01 to {max} (2, 0.5)",
     .max = 100,
     .least = 0.01,
     .timed_only = true,
     .set = [](Options& o, const Given& v) { o.speed = v.decimal; }},
    {.name = "colors",
     .group = Group::machine,
     .help = "graphics with or without the 16-colour option",
     .kind = ValueKind::number,
     .takes = "takes {choices}",
     .choices = colours,
     .alias = "colours",
     .set = [](Options& o, const Given& v) { o.machine.colours = v.number; },
     .get = [](const Options& o) { return std::to_string(o.machine.colours); }},
    {.name = "scale",
     .value = "N",
     .group = Group::screen,
     .help = "window scale {min}-{max} (default: the largest that fits);\nthe GIF's (default 1)",
     .kind = ValueKind::number,
     .takes = "takes a whole number from {min} to {max}",
     .min = 1,
     .max = 16,
     .set = [](Options& o, const Given& v) { o.scale = v.number; },
     .get = [](const Options& o) { return o.scale == 0 ? std::string() : std::to_string(o.scale); }},
    {.name = "fullscreen",
     .group = Group::screen,
     .help = "start full screen (Alt+Enter toggles)",
     .set = [](Options& o, const Given&) { o.fullscreen = true; },
     .get = [](const Options& o) { return yes_no(o.fullscreen); }},
    {.name = "aspect",
     .group = Group::screen,
     .help = "4:3 stretches 640x400 as a PC-98 monitor did;\n16:10, square pixels, is the default",
     .kind = ValueKind::word,
     .takes = "takes {choices}",
     .choices = aspects,
     .set = [](Options& o, const Given& v) { o.aspect_4_3 = v.number != 0; },
     .get = [](const Options& o) { return word_of(aspects, o.aspect_4_3 ? 1 : 0); }},
    {.name = "renderer",
     .value = "MODE",
     .group = Group::screen,
     .help = "how the window draws: {choices}\n(the default, which draws in software)",
     .kind = ValueKind::word,
     .takes = "takes {choices}",
     .choices = renderers,
     .set = [](Options& o, const Given& v) { o.renderer = static_cast<Renderer>(v.number); },
     .get = [](const Options& o) { return word_of(renderers, static_cast<int>(o.renderer)); }},
    {.name = "mute",
     .group = Group::screen,
     .help = "no sound",
     .set = [](Options& o, const Given&) { o.mute = true; },
     .get = [](const Options& o) { return yes_no(o.mute); }},
    {.name = "tty-graphics",
     .value = "MODE",
     .group = Group::screen,
     .help = "terminal: {choices};\nauto (the default) shows the screen's own pixels\nwhere the terminal shows sixel "
             "or kitty images,\nelse braille dots",
     .kind = ValueKind::word,
     .takes = "takes {choices}",
     .choices = tty_graphics,
     .manual = "terminal: how the screen is shown: auto (the default) asks the terminal at the start and shows the "
               "PC-98's own pixels where it takes sixel or kitty's graphics and fits the picture, else cells with "
               "the graphics plane as braille dots; sixel or kitty insists on that protocol, braille on cells, none "
               "on cells without the graphics plane",
     .set =
         [](Options& o, const Given& v) {
             // Both fields are kept in step: choosing sixel after no-graphics clears no_graphics
             // again, and choosing none sets it.
             o.tty_graphics = static_cast<TtyGraphics>(v.number);
             o.no_graphics = o.tty_graphics == TtyGraphics::none;
         },
     .get = [](const Options& o) { return word_of(tty_graphics, static_cast<int>(o.tty_graphics)); }},
    {.name = "no-graphics",
     .group = Group::screen,
     .help = "terminal: do not show the graphics plane\n(--tty-graphics none)",
     .set =
         [](Options& o, const Given&) {
             // The same pair from the other side. In a settings file, no-graphics = no calls no
             // set, since there is no negation of this row, and so it leaves an earlier
             // tty-graphics line in force.
             o.no_graphics = true;
             o.tty_graphics = TtyGraphics::none;
         },
     .get = [](const Options& o) { return yes_no(o.no_graphics); }},
    {.name = "gloss",
     .group = Group::screen,
     .help = "what the screen says in English, beside it (the\ndefault unless the locale is Japanese); "
             "with\n--replay, in each snapshot",
     .manual = "what the screen says, in English, and the keys that act on it now, beside the screen: in the "
               "window a strip below it or beside it, in the terminal the rows below it; the default unless the "
               "locale is Japanese (see GLOSS); with --replay, the gloss in each snapshot",
     .set = [](Options& o, const Given&) { o.gloss = true; },
     .get = [](const Options& o) { return o.gloss ? yes_no(*o.gloss) : std::string(); }},
    {.name = "no-gloss",
     .group = Group::screen,
     .help = "the screen alone, without the English gloss",
     .manual = "the screen alone, without the English gloss, whatever the locale",
     .set = [](Options& o, const Given&) { o.gloss = false; }},
    {.name = "driver-error",
     .value = "CODE",
     .group = Group::faults,
     .help = "registering the graphics driver fails with CODE,\n{min} to {max}",
     .kind = ValueKind::number,
     .takes = "takes a negative CODE, {min} to {max}",
     .min = result_min,
     .max = -1,
     .set = [](Options& o, const Given& v) { o.faults.driver_error = v.number; }},
    {.name = "graphics-error",
     .value = "CODE",
     .group = Group::faults,
     .help = "opening the graphics plane fails with CODE,\n{min} to {max}, not 0",
     .kind = ValueKind::number,
     .takes = "takes a CODE other than 0, {min} to {max}",
     .min = result_min,
     .max = result_max,
     .zero = false,
     .set = [](Options& o, const Given& v) { o.faults.graphics_error = v.number; }},
    {.name = "config",
     .value = "FILE",
     .group = Group::settings,
     .help = "read the settings from FILE, not the settings file",
     .kind = ValueKind::text,
     .takes = "needs a FILE",
     .may_be_empty = false,
     .manual = "read the settings from FILE instead of the settings file (see FILES); a headless replay reads "
               "settings only from a FILE given so",
     .set = [](Options& o, const Given& v) { o.config_file = std::string(v.text); }},
    {.name = "no-config",
     .group = Group::settings,
     .help = "read no settings file",
     .set = [](Options& o, const Given&) { o.no_config = true; }},
    {.name = "write-config",
     .group = Group::settings,
     .help = "write the settings in force (the defaults, the file's,\nthe command line's) into the settings file; exit",
     .set = [](Options& o, const Given&) { o.write_config = true; }},
    {.name = "help",
     .group = Group::about,
     .help = "this text",
     .short_name = 'h',
     .action = Action::help,
     .manual = "the options, and exit"},
    {.name = "version",
     .group = Group::about,
     .help = "name and version",
     .action = Action::version,
     .manual = "name and version, and exit"},
};

// The offered choices as "a, b or c".
std::string offered_choices(const Option& o) {
    std::string words;
    std::size_t left = 0;
    // The offered words are counted first because the separator depends on how many are still to
    // come, and the last entry may be one that is not offered, as 8:5 is.
    for (const Choice& c : o.choices) left += c.offered;
    for (const Choice& c : o.choices) {
        if (!c.offered) continue;
        words += c.word;
        --left;
        // left is now the number still to come. For the five words of tty-graphics it runs 4, 3,
        // 2, 1, 0: three commas, one "or", and nothing after the last.
        if (left > 1) words += ", ";
        if (left == 1) words += " or ";
    }
    return words;
}

// Takes s only when the whole of it is one decimal integer that fits an int. 12x fails because
// parsing stops before the end, 99999999999 because it is out of range. out can change even on
// failure (12x leaves 12 in it), so callers must go by the result.
bool parse_int(std::string_view s, int& out) {
    if (s.empty()) return false;
    const char* first = s.data();
    // from_chars takes a minus sign but no plus, so a plus is skipped here. A lone + leaves an
    // empty range, which from_chars refuses.
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), out);
    return ec == std::errc{} && ptr == s.data() + s.size();
}

// Reads a number the option takes: one of its choices, or in its range.
bool read_number(const Option& o, std::string_view v, Given& given) {
    if (!parse_int(v, given.number)) return false;
    // The range includes both ends, and zero = false cuts 0 out of it, as graphics-error needs
    // between -32768 and 32767. Where there are choices, min and max are not looked at.
    if (o.choices.empty()) return given.number >= o.min && given.number <= o.max && (o.zero || given.number != 0);
    return std::any_of(o.choices.begin(), o.choices.end(), [&](const Choice& c) { return c.value == given.number; });
}

// Reads a number written plainly, with or without decimals, in the
// option's range.
bool read_decimal(const Option& o, std::string_view v, Given& given) {
    const char* last = v.data() + v.size();
    // The fixed format knows no exponent: for 1e2 parsing stops at the e, ptr falls short of last
    // and the value is refused. It does read inf and nan, which the isfinite test keeps out.
    auto [ptr, ec] = std::from_chars(v.data(), last, given.decimal, std::chars_format::fixed);
    if (v.empty() || ec != std::errc{} || ptr != last || !std::isfinite(given.decimal)) return false;
    // min is an int and cannot hold a bound like 0.01, so least adds a finer one. For speed, with
    // min 0, least 0.01 and max 100, 0.001 passes min but fails least, while 0.01 and 100 are both
    // taken.
    return (o.zero ? given.decimal >= o.min : given.decimal > o.min) && given.decimal >= o.least &&
           given.decimal <= o.max;
}

}  // namespace

// The rows have static storage, so a pointer to one, such as setting_named returns, stays valid
// while the program runs.
std::span<const Option> option_table() { return table; }
std::span<const OptionGroup> option_groups() { return groups; }

// Works from left to right: "scale {min}-{max}" becomes "scale 1-16" for the scale row. Text put
// in is not searched again. An unknown name keeps its braces, and an opening brace that is not
// closed ends the search, leaving the rest as it stands.
std::string filled(const Option& o, std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t open = text.find('{');
        const std::size_t close = text.find('}', open);
        if (open == std::string_view::npos || close == std::string_view::npos) break;
        out += text.substr(0, open);
        const std::string_view name = text.substr(open + 1, close - open - 1);
        // This is the int field, so a row whose lower bound is in least must write that bound out,
        // as speed does with 0.01.
        if (name == "min")
            out += std::to_string(o.min);
        else if (name == "max")
            out += std::to_string(o.max);
        else if (name == "choices")
            out += offered_choices(o);
        else
            out += text.substr(open, close - open + 1);
        text.remove_prefix(close + 1);
    }
    out += text;
    return out;
}

// A value name in the row wins over its choices: renderer shows MODE, while aspect, which has
// none, shows 4:3|16:10.
std::string shown_value(const Option& o) {
    if (!o.value.empty() || o.kind == ValueKind::none) return std::string(o.value);
    std::string shown;
    for (const Choice& c : o.choices) {
        if (!c.offered) continue;
        if (!shown.empty()) shown += '|';
        shown += c.word;
    }
    return shown;
}

// Fills only the field that belongs to the kind; number also carries the value of a chosen word.
// The row's set must read that same field. After false the field may already have changed, so
// given must not be passed on.
bool read_value(const Option& o, std::string_view v, Given& given) {
    switch (o.kind) {
    case ValueKind::none: return true;
    // A view is stored, not a copy, so the characters behind v must last until set has copied them
    // into a string.
    case ValueKind::text: given.text = v; return o.may_be_empty || !v.empty();
    case ValueKind::number: return read_number(o, v, given);
    case ValueKind::decimal: return read_decimal(o, v, given);
    case ValueKind::word:
        // Words must match exactly, case included. Choices that are not offered count too, so 8:5
        // gives 0 like 16:10.
        for (const Choice& c : o.choices)
            if (c.word == v) {
                given.number = c.value;
                return true;
            }
        return false;
    }
    // Reached only when kind holds no named enumerator. Without a default case, compilers can warn
    // when a new ValueKind is not handled above.
    return false;
}

// For driver-error this gives "--driver-error takes a negative CODE, -32768 to -1". A row's takes
// must begin with its verb, because apply_line also puts it after a setting's name.
std::string value_needed(const Option& o) {
    const std::string name = "--" + std::string(o.name);
    if (o.kind == ValueKind::none) return name + " takes no value";
    return name + " " + filled(o, o.takes);
}

}  // namespace app
