// The command line's options, one row each: its name, its value and what the
// value must be, its line in --help and what it does. The parser, the help
// text and the manual page's list of options are all made from this table
// (the manual's by tools/make_man_options.cpp while building).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "host/core/options.h"

namespace app {

enum class ValueKind {
    none,     // a switch: --mute
    text,     // any word: --replay SCRIPT
    number,   // a whole number, in a range or one of the choices: --scale N
    word,     // one of the choices' words: --aspect 4:3|16:10
    decimal,  // a number with or without decimals, above min (or from it, with zero), up to max: --speed X
};

// A value an option takes, and what it stands for.
struct Choice {
    std::string_view word;
    int value;
    bool offered = true;  // false: taken, but neither shown nor named in messages
};

// The value as read from the command line.
struct Given {
    std::string_view text;
    int number = 0;  // a number, or the value of the choice given
    double decimal = 0;
};

// The machine's and the screen's rows are settings too: a settings file's
// "name = value" lines are read by them (app/settings.h).
enum class Group { hosts, machine, screen, faults, settings, about };

enum class Action { run, help, version };

// Texts may hold {min} and {max}, the range, and {choices}, the offered
// words as "a, b or c"; filled() puts them in.
struct Option {
    std::string_view name = {};   // without "--"
    std::string_view value = {};  // its name in --help; empty: the offered choices, "a|b"
    Group group = Group::hosts;
    std::string_view help = {};  // the description in --help, '\n' where its lines break
    ValueKind kind = ValueKind::none;
    std::string_view takes = {};  // after "--NAME " when the value is missing or wrong
    int min = 0, max = 0;         // a number without choices: the range
    double least = 0;             // a decimal: the smallest taken, besides min
    bool zero = true;             // a number: whether 0 is taken
    bool may_be_empty = true;     // text: whether "" is taken
    std::span<const Choice> choices = {};
    std::string_view alias = {};                      // another name for the same option
    char short_name = 0;                              // -h
    host::HostKind host = host::HostKind::automatic;  // the host it chooses, if any
    bool replay_only = false;                         // only with --replay
    bool timed_only = false;  // only where a script plays in time: --replay with --window, --tty or --gif
    bool typed_only = false;  // only where a person types: not with --replay
    Action action = Action::run;
    std::string_view manual = {};  // the manual page's description, where --help's would not do
    void (*set)(host::Options&, const Given&) = nullptr;
    // A setting's value as a settings file gives it ("16", "yes"); empty for
    // a default that has no value of its own (the scale that fits).
    std::string (*get)(const host::Options&) = nullptr;
};

// The heading of a group in --help (none: a blank line only) and in the
// manual page.
struct OptionGroup {
    Group group;
    std::string_view help;
    std::string_view manual;
};

// In the order --help and the manual page show them.
std::span<const Option> option_table();
std::span<const OptionGroup> option_groups();

// text with the option's {min}, {max} and {choices} filled in.
std::string filled(const Option& o, std::string_view text);

// The value as --help shows it after the name ("SCRIPT", "16|8"); empty
// for a switch.
std::string shown_value(const Option& o);

// Reads v as the option's value into given; false when it is not one the
// option takes.
bool read_value(const Option& o, std::string_view v, Given& given);

// What the option takes, said when its value is missing or wrong: "--NAME "
// and the row's takes, filled.
std::string value_needed(const Option& o);

}  // namespace app
