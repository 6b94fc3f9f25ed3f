#include "command_line.h"

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "app/option_table.h"
#include "host/core/printable.h"

namespace app {

using host::HostKind;
using host::Options;

namespace {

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
std::string value_needed(const Option* o) { return o ? app::value_needed(*o) : "bad option"; }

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

// A word as the user would type it again in a shell: quoted where it
// holds more than letters, digits and the usual signs of a path.
std::string shell_word(std::string_view word) {
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
               std::string_view("._/+-:=@,%~").find(c) != std::string_view::npos;
    });
    if (plain) return std::string(word);
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A word that is no option. A file that can be read was most likely meant
// as a script to replay; the name is offered whole, to be typed again.
std::string unexpected_argument(const char* word) {
    std::string message = "unexpected argument '" + host::printable(word) + "'";
    struct stat file {};
    if (::stat(word, &file) == 0 && S_ISREG(file.st_mode) && ::access(word, R_OK) == 0)
        message += "; did you mean --replay " + shell_word(host::printable(word, std::strlen(word))) + "?";
    return message;
}

// An option getopt_long did not take: a long one is the word before optind,
// a short one the letter optopt. A prefix of more than one option names
// them; a known option here lacked its value or took one it should not.
std::string unknown_option(int argc, char** argv) {
    const std::string_view word = optind > 0 && optind <= argc ? argv[optind - 1] : "";
    if (word.substr(0, 2) != "--") return "unknown option '-" + host::printable(std::string(1, char(optopt))) + "'";
    const std::string shown = host::printable(word.substr(0, word.find('=')));
    const std::vector<const Option*> known = named(word);
    if (known.size() == 1) return value_needed(known.front());
    if (known.size() > 1) return "option '" + shown + "' is ambiguous: " + listed(known);
    return "unknown option '" + shown + "'";
}

// The host the options choose: one at most, except that --replay with
// --window or --tty plays the script live there.
class HostChoice {
public:
    // false when kind is a second host that does not go with the first.
    bool take(HostKind kind, HostKind& host) {
        replay_given_ = replay_given_ || kind == HostKind::replay;
        if (chosen_ && host != kind) {
            if (host == HostKind::replay) host = kind;
            return host == kind || kind == HostKind::replay;
        }
        chosen_ = true;
        host = kind;
        return true;
    }
    bool replay_given() const { return replay_given_; }

private:
    bool chosen_ = false;
    bool replay_given_ = false;
};

// One option taken: its value read and set, its host chosen. The mistake,
// or empty.
std::string take_option(const Option& row, std::string_view v, HostChoice& hosts, Options& o) {
    Given value;
    if (!read_value(row, v, value)) return value_needed(&row);
    if (row.host != HostKind::automatic && !hosts.take(row.host, o.host))
        return "--" + std::string(row.name) + " cannot be combined with another host";
    if (row.set) row.set(o, value);
    return {};
}

// The options given that go only with others, told when those are not
// there; empty when everything given goes together.
std::string combination_error(const std::vector<bool>& given, const Options& o, bool replay_given) {
    const std::span<const Option> table = option_table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!given[i]) continue;
        const std::string name = "--" + std::string(table[i].name);
        if (table[i].replay_only && o.host != HostKind::replay)
            return name + (o.live ? " goes with --replay alone (headless), not with --window or --tty"
                                  : " goes with --replay");
        if (table[i].timed_only && !o.live && !(o.host == HostKind::replay && o.gif))
            return name + " goes with --replay SCRIPT and --window, --tty or --gif";
        if (table[i].typed_only && replay_given) return name + " cannot be combined with --replay";
    }
    return {};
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

ParseResult parse_options(int argc, char** argv, const host::Options& base) {
    ParseResult r;
    r.options = base;
    auto fail = [&r](std::string message) {
        r.action = ParseResult::Action::error;
        r.error = std::move(message);
        return r;
    };
    const std::span<const Option> table = option_table();
    std::vector<bool> given(table.size());
    HostChoice hosts;

    // opterr = 0: no messages of getopt's own. optind = 0 starts getopt
    // afresh, so that every call parses anew.
    optind = 0;
    opterr = 0;
    for (;;) {
        const int id = getopt_long(argc, argv, short_options().c_str(), long_options().data(), nullptr);
        if (id == -1) break;
        if (id == 1) return fail(unexpected_argument(optarg));
        if (id == ':') return fail(value_needed(row_of(optopt)));
        if (id == '?') return fail(unknown_option(argc, argv));
        const Option* row = row_of(id);
        if (!row) return fail("bad option");
        if (row->action != Action::run) {
            r.action = row->action == Action::help ? ParseResult::Action::help : ParseResult::Action::version;
            return r;
        }
        if (std::string error = take_option(*row, optarg ? optarg : "", hosts, r.options); !error.empty())
            return fail(std::move(error));
        given[static_cast<std::size_t>(row - table.data())] = true;
    }
    // Anything after "--" is no option either.
    if (optind < argc) return fail(unexpected_argument(argv[optind]));
    r.options.live = hosts.replay_given() && r.options.host != HostKind::replay;
    if (std::string error = combination_error(given, r.options, hosts.replay_given()); !error.empty())
        return fail(std::move(error));
    return r;
}

}  // namespace app
