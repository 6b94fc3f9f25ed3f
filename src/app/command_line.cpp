#include "command_line.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "app/option_table.h"
#include "host/core/printable.h"

namespace app {

using host::HostKind;
using host::Options;

namespace {

bool parse_int(std::string_view s, int& out) {
    if (s.empty()) return false;
    const char* first = s.data();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), out);
    return ec == std::errc{} && ptr == s.data() + s.size();
}

// getopt_long's ids: a row's index in the table from 256 on; a short
// option comes back as its letter.
constexpr int first_id = 256;

const Option* row_of(int id) {
    const std::span<const Option> table = option_table();
    for (const Option& o : table)
        if (o.short_name != 0 && o.short_name == id) return &o;
    if (id >= first_id && static_cast<std::size_t>(id - first_id) < table.size()) return &table[id - first_id];
    return nullptr;
}

// The options getopt_long knows: each row's name and alias (the table's
// names are string literals, ended by a NUL).
const std::vector<option>& long_options() {
    static const std::vector<option> options = [] {
        std::vector<option> list;
        int id = first_id;
        for (const Option& o : option_table()) {
            const int has_arg = o.kind == ValueKind::none ? no_argument : required_argument;
            list.push_back({o.name.data(), has_arg, nullptr, id});
            if (!o.alias.empty()) list.push_back({o.alias.data(), has_arg, nullptr, id});
            ++id;
        }
        list.push_back({nullptr, 0, nullptr, 0});
        return list;
    }();
    return options;
}

// "-": words that are no option come back in order, as 1; ":": a missing
// value comes back as ':'; then the short options.
const std::string& short_options() {
    static const std::string letters = [] {
        std::string s = "-:";
        for (const Option& o : option_table())
            if (o.short_name != 0) s += o.short_name;
        return s;
    }();
    return letters;
}

// What an option takes, said when its value is missing or wrong.
std::string value_needed(const Option* o) {
    if (!o) return "bad option";
    const std::string name = "--" + std::string(o->name);
    if (o->kind == ValueKind::none) return name + " takes no value";
    return name + " " + filled(*o, o->takes);
}

// The options a word can name, "--name" or "--name=value", as getopt_long
// reads it: the one it names exactly, else every one its prefix begins
// (an option and its alias counting once), in the table's order.
std::vector<const Option*> named(std::string_view word) {
    if (word.substr(0, 2) != "--") return {};
    word.remove_prefix(2);
    word = word.substr(0, word.find('='));
    std::vector<const Option*> found;
    for (const option& o : long_options()) {
        if (!o.name || std::string_view(o.name).substr(0, word.size()) != word) continue;
        const Option* row = row_of(o.val);
        if (word == o.name) return {row};
        if (std::find(found.begin(), found.end(), row) == found.end()) found.push_back(row);
    }
    return found;
}

// "--a or --b", "--a, --b or --c".
std::string listed(const std::vector<const Option*>& rows) {
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out += i + 1 == rows.size() ? " or " : ", ";
        out += "--" + std::string(rows[i]->name);
    }
    return out;
}

// Reads the option's value into given; false when it is not one the
// option takes.
bool read_value(const Option& o, std::string_view v, Given& given) {
    switch (o.kind) {
    case ValueKind::none: return true;
    case ValueKind::text: given.text = v; return o.may_be_empty || !v.empty();
    case ValueKind::number:
        if (!parse_int(v, given.number)) return false;
        if (!o.choices.empty()) {
            for (const Choice& c : o.choices)
                if (c.value == given.number) return true;
            return false;
        }
        return given.number >= o.min && given.number <= o.max && (o.zero || given.number != 0);
    case ValueKind::decimal: {
        const char* last = v.data() + v.size();
        auto [ptr, ec] = std::from_chars(v.data(), last, given.decimal, std::chars_format::fixed);
        if (v.empty() || ec != std::errc{} || ptr != last || !std::isfinite(given.decimal)) return false;
        return (o.zero ? given.decimal >= o.min : given.decimal > o.min) && given.decimal <= o.max;
    }
    case ValueKind::word:
        for (const Choice& c : o.choices)
            if (c.word == v) {
                given.number = c.value;
                return true;
            }
        return false;
    }
    return false;
}

// An option's lines in --help: its name and value, then its description,
// each line of which starts in column.
std::string help_lines(const Option& o, std::size_t column) {
    std::string synopsis = o.short_name != 0 ? std::string("-") + o.short_name + ", " : "";
    synopsis += "--" + std::string(o.name);
    if (const std::string value = shown_value(o); !value.empty()) synopsis += " " + value;
    std::string description = filled(o, o.help);
    if (!o.alias.empty()) description += "\n(also --" + std::string(o.alias) + ")";
    std::string out = "  " + synopsis + std::string(column - 2 - synopsis.size(), ' ');
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = description.find('\n', start);
        out += description.substr(start, end - start) + "\n";
        if (end == std::string::npos) break;
        out += std::string(column, ' ');
        start = end + 1;
    }
    return out;
}

// The column every description starts in: two after the longest name and
// value.
std::size_t description_column() {
    std::size_t widest = 0;
    for (const Option& o : option_table()) {
        std::size_t width = 2 + o.name.size() + (o.short_name != 0 ? 4 : 0);
        if (const std::string value = shown_value(o); !value.empty()) width += 1 + value.size();
        widest = std::max(widest, width);
    }
    return 2 + widest + 2;
}

}  // namespace

std::string usage_text() {
    std::string text =
        "usage: himando [OPTIONS]\n"
        "An obesity checker for the PC-98, on a virtual PC-98.\n";
    const std::size_t column = description_column();
    for (const OptionGroup& g : option_groups()) {
        text += "\n";
        if (!g.help.empty()) text += std::string(g.help) + "\n";
        for (const Option& o : option_table())
            if (o.group == g.group) text += help_lines(o, column);
    }
    return text + "\nKeys: the PC keyboard as a PC-98 keyboard; see man himando.\n";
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
    bool replay_given = false;
    auto choose = [&](HostKind kind) {
        replay_given = replay_given || kind == HostKind::replay;
        if (host_chosen && o.host != kind) {
            // --replay with --window or --tty: the script played live there.
            if (o.host == HostKind::replay) o.host = kind;
            return o.host == kind || kind == HostKind::replay;
        }
        host_chosen = true;
        o.host = kind;
        return true;
    };
    const std::span<const Option> table = option_table();
    std::vector<bool> given(table.size());

    // opterr = 0: no messages of getopt's own. optind = 0 starts getopt
    // afresh, so that every call parses anew.
    optind = 0;
    opterr = 0;
    for (;;) {
        const int id = getopt_long(argc, argv, short_options().c_str(), long_options().data(), nullptr);
        if (id == -1) break;
        const std::string_view v = optarg ? optarg : "";
        if (id == 1) return fail("unexpected argument '" + host::printable(v) + "'");
        if (id == ':') return fail(value_needed(row_of(optopt)));
        if (id == '?') {
            // A long option is the word before optind; a short one is optopt.
            const std::string_view word = optind > 0 && optind <= argc ? argv[optind - 1] : "";
            if (word.substr(0, 2) != "--")
                return fail("unknown option '-" + host::printable(std::string(1, char(optopt))) + "'");
            const std::string shown = host::printable(word.substr(0, word.find('=')));
            const std::vector<const Option*> known = named(word);
            if (known.size() == 1) return fail(value_needed(known.front()));
            if (known.size() > 1) return fail("option '" + shown + "' is ambiguous: " + listed(known));
            return fail("unknown option '" + shown + "'");
        }
        const Option* row = row_of(id);
        if (!row) return fail("bad option");
        if (row->action == Action::help) {
            r.action = ParseResult::Action::help;
            return r;
        }
        if (row->action == Action::version) {
            r.action = ParseResult::Action::version;
            return r;
        }
        Given value;
        if (!read_value(*row, v, value)) return fail(value_needed(row));
        if (row->host != HostKind::automatic && !choose(row->host))
            return fail("--" + std::string(row->name) + " cannot be combined with another host");
        if (row->set) row->set(o, value);
        given[static_cast<std::size_t>(row - table.data())] = true;
    }
    // Anything after "--" is no option either.
    if (optind < argc) return fail("unexpected argument '" + host::printable(argv[optind]) + "'");
    o.live = replay_given && o.host != HostKind::replay;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!given[i]) continue;
        const std::string name = "--" + std::string(table[i].name);
        if (table[i].replay_only && o.host != HostKind::replay)
            return fail(name + (o.live ? " goes with --replay alone (headless), not with --window or --tty"
                                       : " goes with --replay"));
        if (table[i].timed_only && !o.live && !(o.host == HostKind::replay && o.gif))
            return fail(name + " goes with --replay SCRIPT and --window, --tty or --gif");
        if (table[i].typed_only && replay_given) return fail(name + " cannot be combined with --replay");
    }
    return r;
}

}  // namespace app
