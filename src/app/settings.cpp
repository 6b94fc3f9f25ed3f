/*
 * Lays a settings file between the defaults and the command line, and writes such a file from the
 * options in force. parse_with_settings parses the arguments once to learn which file to read;
 * read_settings loads it, apply_settings cuts it into lines, and apply_line runs the set of the
 * matching table row. Problems are gathered as text and reported before the second parse, so a bad
 * line does not stop the run. settings_text goes the other way through get, and what it writes
 * must stay readable to apply_line.
 */
#include "settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <system_error>

#include "app/option_table.h"
#include "host/core/exit_status.h"
#include "host/core/file_name.h"
#include "host/core/file_out.h"
#include "host/core/printable.h"
#include "host/core/report.h"
#include "host/core/windows_text.h"

namespace app {

namespace {

// A settings file is a few lines; anything much larger is no settings file.
constexpr std::size_t max_settings_bytes = 64 * 1024;

// apply_line calls set without a check, so a row that has none must be turned away here.
bool is_setting(const Option& o) { return (o.group == Group::machine || o.group == Group::screen) && o.set; }

const Option* setting_named(std::string_view name) {
    for (const Option& o : option_table())
        if ((o.name == name || (!o.alias.empty() && o.alias == name)) && is_setting(o)) return &o;
    return nullptr;
}

bool is_option(std::string_view name) {
    for (const Option& o : option_table())
        if (o.name == name || (!o.alias.empty() && o.alias == name)) return true;
    return false;
}

// The switch that undoes o: "no-gloss" for "gloss".
const Option* negation_of(const Option& o) {
    // gloss finds no-gloss; mute has no such partner and gives null.
    return o.kind == ValueKind::none ? setting_named("no-" + std::string(o.name)) : nullptr;
}

// Whether o is the negation of another setting, which stands for both.
bool is_negation(const Option& o) { return o.name.substr(0, 3) == "no-" && setting_named(o.name.substr(3)) != nullptr; }

// A switch's value: 1 on, 0 off, -1 neither.
int switch_value(std::string_view v) {
    // The match is exact, so Yes or ON counts as neither and is reported.
    for (const std::string_view on : {"yes", "true", "on", "1"})
        if (v == on) return 1;
    for (const std::string_view off : {"no", "false", "off", "0"})
        if (v == off) return 0;
    return -1;
}

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    // For blanks alone substr would get npos as its start and throw.
    if (first == std::string_view::npos) return {};
    const std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// The problem with one line, empty when it is taken.
std::string apply_line(std::string_view line, host::Options& options) {
    // The comment goes first, so a value cannot contain #: "scale = 2 # big" becomes "scale = 2".
    // Without a #, find gives npos and the whole line stays.
    line = trimmed(line.substr(0, line.find('#')));
    if (line.empty()) return {};
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return "'" + host::printable(line) + "' is not a setting: a setting is \"name = value\"";
    const std::string_view name = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    const std::string shown = host::printable(name);
    if (name.empty()) return "no name before '='";
    const Option* o = setting_named(name);
    if (!o) {
        if (is_option(name)) return "'" + shown + "' is an option of the command line alone, not a setting";
        return "no setting is named '" + shown + "'";
    }
    Given given;
    if (o->kind == ValueKind::none) {
        const int on = switch_value(value);
        if (on < 0) return shown + " takes yes or no, not '" + host::printable(value) + "'";
        if (on == 1) o->set(options, given);
        // Off: its negation where there is one (gloss = no is --no-gloss),
        // else the default, which is off.
        if (on == 0)
            if (const Option* no = negation_of(*o)) no->set(options, given);
        return {};
    }
    // An empty value is checked here too: "scale =" is answered with "scale takes a whole number
    // from 1 to 16, not ''". A refused line leaves options unchanged, since set comes after.
    if (!read_value(*o, value, given)) {
        std::string takes = filled(*o, o->takes);
        return shown + " " + takes + ", not '" + host::printable(value) + "'";
    }
    o->set(options, given);
    return {};
}

// A comment's text in one line.
std::string one_line(std::string text) {
    // The help texts contain line breaks. Left in, the words after one would stand on a line
    // without # and be read as a setting.
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

}  // namespace

std::string settings_path() {
#ifdef _WIN32
    const wchar_t* appdata = _wgetenv(L"APPDATA");
    if (!appdata || !*appdata) return {};
    return host::windows::utf8_of(appdata) + "\\himando\\himando.conf";
#else
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The base directory specification: a relative XDG_CONFIG_HOME counts
    // as unset.
    if (config && config[0] == '/') return std::string(config) + "/himando/himando.conf";
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return std::string(home) + "/.config/himando/himando.conf";
#endif
}

void apply_settings(std::string_view text, std::string_view where, host::Options& options,
                    std::vector<std::string>& problems) {
    // A byte-order mark, as some editors put at the start of UTF-8.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // trimmed does not remove a carriage return, and with one left on, a value such as 2 would
        // not parse.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (std::string problem = apply_line(line, options); !problem.empty())
            problems.push_back(std::string(where) + ", line " + std::to_string(number) + ": " + problem +
                               "; the line is left out");
    }
}

void read_settings(const std::string& path, bool missing_ok, host::Options& options,
                   std::vector<std::string>& problems) {
    const std::string shown = host::printable(path, 200);
    auto cannot = [&](const std::string& why) {
        problems.push_back("cannot read the settings file '" + shown + "': " + why + "; going on without it");
    };
    const std::filesystem::path file = host::file_path(path);
    std::error_code ec;
    // On some systems a directory opens without error and fails only when read, so it is caught
    // first.
    if (std::filesystem::is_directory(file, ec)) return cannot(std::strerror(EISDIR));
    // The stream does not say why opening failed, so errno is read, and a value left by an earlier
    // call would mislead. If it is still 0, EIO is told.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        const int e = errno;
        if (e == ENOENT && missing_ok) return;
        return cannot(std::strerror(e != 0 ? e : EIO));
    }
    // One byte more than the limit is asked for: 65536 bytes leave it unfilled and pass, a larger
    // file fills it and is refused.
    std::string text(max_settings_bytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end before the buffer is full sets failbit as well, which is normal here, so
    // only badbit is an error.
    if (in.bad()) return cannot(std::strerror(EIO));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > max_settings_bytes)
        return cannot("larger than " + std::to_string(max_settings_bytes / 1024) + " KiB");
    apply_settings(text, shown, options, problems);
}

std::string settings_text(const host::Options& options) {
    std::string text =
        "# himando's settings: one \"name = value\" a line, named as the long options\n"
        "# (see himando --help); \"#\" starts a comment. The command line overrides\n"
        "# them. A line starting with \"# name =\" is a default, which a value replaces.\n";
    for (const Option& o : option_table()) {
        // no-gloss is left to the entry for gloss, but no-graphics has its own, as no setting is
        // named graphics.
        if (!is_setting(o) || is_negation(o)) continue;
        if (const Option* no = negation_of(o))
            text += "\n# yes: " + one_line(filled(o, o.help)) + "\n# no: " + one_line(filled(*no, no->help)) + "\n";
        else
            text += "\n# " + one_line(filled(o, o.help)) + "\n";
        const std::string value = o.get ? o.get(options) : std::string();
        // A default without a value could not be read back: a scale of 0 is below the least taken,
        // 1. It is written as "# scale = N", and an unset gloss as "# gloss = yes|no".
        if (value.empty()) {
            const std::string example = o.kind == ValueKind::none ? "yes|no" : shown_value(o);
            text += "# " + std::string(o.name) + " = " + example + "\n";
        } else {
            text += std::string(o.name) + " = " + value + "\n";
        }
    }
    return text;
}

ParseResult parse_with_settings(int argc, char** argv) {
    ParseResult asked = parse_options(argc, argv);
    if (asked.action != ParseResult::Action::run) return asked;
    const host::Options& o = asked.options;
    const bool headless = o.host == host::HostKind::replay;
    host::Options base;
    std::vector<std::string> problems;
    // A file named by --config has to exist, hence false; the usual one may be missing.
    if (o.config_file)
        read_settings(*o.config_file, false, base, problems);
    else if (!o.no_config && !headless)
        if (const std::string path = settings_path(); !path.empty()) read_settings(path, true, base, problems);
    for (const std::string& p : problems) host::report(p);
    // Parsing again on top of base lets the command line win: with scale = 2 in the file and
    // --scale 3 typed, the scale is 3. Applying the file to the first result would undo what was
    // typed.
    return parse_options(argc, argv, base);
}

int write_settings(const host::Options& options) {
    const std::string path = options.config_file.value_or(settings_path());
    if (path.empty()) {
#ifdef _WIN32
        host::report("cannot write the settings: APPDATA names no folder; give one with --config FILE");
#else
        host::report(
            "cannot write the settings: neither XDG_CONFIG_HOME nor HOME names a folder; give one with "
            "--config FILE");
#endif
        return host::exit_status::usage;
    }
    const std::string shown = host::printable(path, 200);
    // Its folder made where it is missing (the first --write-config).
    std::error_code ec;
    // ec is not looked at, because a folder that could not be made shows as an error of the write
    // below.
    if (const std::filesystem::path file = host::file_path(path); file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    if (const std::error_code failed = host::write_whole(path, settings_text(options))) {
        host::report("cannot write the settings into '" + shown + "': " + failed.message());
        return host::exit_status::usage;
    }
    host::report("the settings written into " + shown);
    return host::exit_status::ok;
}

}  // namespace app
