// Settings that stay: a file of "name = value" lines, named as the long
// options of the machine and the screen (scale = 2, mute = yes), "#"
// starting a comment. The command line overrides the file, the file the
// defaults. Which options are settings, and what each takes, is the option
// table's (app/option_table.h): a row of the machine's or the screen's
// group is one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "host/core/options.h"

namespace app {

// The usual settings file: $XDG_CONFIG_HOME/himando/himando.conf (with
// ~/.config for an unset XDG_CONFIG_HOME) on Linux,
// %APPDATA%\himando\himando.conf on Windows; empty when the environment
// names no such folder.
std::string settings_path();

// text's lines, the file named where, applied over options in order. A line
// that cannot be taken is left out, and told in problems, one line each,
// naming where, the line and the setting.
void apply_settings(std::string_view text, std::string_view where, host::Options& options,
                    std::vector<std::string>& problems);

// The file at path applied over options. One that is not there is no
// problem when missing_ok (the usual file, which no one has to write); one
// that cannot be read is told and left out, and the run goes on.
void read_settings(const std::string& path, bool missing_ok, host::Options& options,
                   std::vector<std::string>& problems);

// The file that --write-config writes: each setting's value in options
// after a comment saying what it does; a default with no value of its own
// as a commented line.
std::string settings_text(const host::Options& options);

// The command line over the settings file over the defaults. The file is
// --config's, else the usual one, none with --no-config; a headless replay
// reads only --config's, so that its results do not hang on a user's file.
// Each problem with the file is reported, one line each.
ParseResult parse_with_settings(int argc, char** argv);

// --write-config: settings_text of options written whole into --config's
// file or the usual one (its folder made where it is missing), and one line
// saying where; a failure is one line. Returns the exit status.
int write_settings(const host::Options& options);

}  // namespace app
