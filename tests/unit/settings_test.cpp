// The settings file: its lines, the file itself, where it is, and its place
// between the defaults and the command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"

namespace {

namespace fs = std::filesystem;

// One row of the table: a text, what must hold of the options once it is applied to the defaults,
// and the problems it must raise, in order.
struct Lines {
    const char* name;
    std::string text;
    // A predicate and not a whole Options, so that each row names just the settings it is about.
    std::function<bool(const host::Options&)> holds;
    std::vector<std::string> problems;  // each problem's start after "where, "
};

TEST(Settings, LinesOfAFile) {
    // A bad line costs only itself: the rows that expect problems also check that the good lines
    // around it were taken, such as "mute = yes" after the unknown 'scal'.
    const Lines cases[] = {
        {"every setting",
         "colors = 8\nscale = 3\nfullscreen = yes\naspect = 4:3\nrenderer = gpu\nmute = yes\nno-graphics = yes\n"
         "gloss = yes\n",
         [](const host::Options& o) {
             // gloss is an optional, hence == true: that fails when it is unset as well as when it
             // is off, while a bare test would pass for a held false.
             return o.machine.colours == 8 && o.scale == 3 && o.fullscreen && o.aspect_4_3 &&
                    o.renderer == host::Renderer::gpu && o.mute && o.no_graphics && o.gloss == true;
         },
         {}},
        {"comments, blanks, spaces and tabs, an alias",
         "# mine\n\n   scale=2   # at home\n\tcolours\t=\t8\n#mute = yes\n",
         [](const host::Options& o) { return o.scale == 2 && o.machine.colours == 8 && !o.mute; },
         {}},
        {"a switch off: its negation where there is one, else the default",
         "gloss = no\nmute = off\nfullscreen = false\n",
         [](const host::Options& o) { return o.gloss == false && !o.mute && !o.fullscreen; },
         {}},
        {"the later line wins", "scale = 2\nscale = 5\n", [](const host::Options& o) { return o.scale == 5; }, {}},
        {"CRLF line ends and a byte-order mark",
         "\xEF\xBB\xBFscale = 4\r\nmute = yes\r\n",
         [](const host::Options& o) { return o.scale == 4 && o.mute; },
         {}},
        {"unknown names, options that are no settings: left out, the rest taken",
         "scal = 2\nmute = yes\nreplay = keys.txt\nwindow = yes\n= 3\n",
         [](const host::Options& o) { return o.mute && o.scale == 0 && o.script.empty(); },
         {"line 1: no setting is named 'scal'", "line 3: 'replay' is an option of the command line alone",
          "line 4: 'window' is an option of the command line alone", "line 5: no name before '='"}},
        {"bad values: left out, the defaults stay",
         "scale = 40\ncolors = 12\naspect = 5:4\nfullscreen = maybe\nscale =\nrenderer = gpu\n",
         [](const host::Options& o) {
             // scale 0 and 16 colours are the defaults, left standing by the refused 40 and 12.
             // The gpu renderer comes from the last line, after five refused ones.
             return o.scale == 0 && o.machine.colours == 16 && !o.aspect_4_3 && !o.fullscreen &&
                    o.renderer == host::Renderer::gpu;
         },
         {"line 1: scale takes a whole number from 1 to 16, not '40'", "line 2: colors takes 16 or 8, not '12'",
          "line 3: aspect takes 4:3 or 16:10, not '5:4'", "line 4: fullscreen takes yes or no, not 'maybe'",
          "line 5: scale takes a whole number from 1 to 16, not ''"}},
        {"a line that is no setting, with a terminal's escape in it",
         "scale 2\n\x1b[2Jmute\n",
         [](const host::Options& o) { return o.scale == 0 && !o.mute; },
         {"line 1: 'scale 2' is not a setting", "line 2: '\\x1b[2Jmute' is not a setting"}},
    };
    for (const Lines& c : cases) {
        // Each row starts from fresh defaults and an empty list, so nothing carries over from the
        // row before.
        host::Options o;
        std::vector<std::string> problems;
        app::apply_settings(c.text, "my.conf", o, problems);
        EXPECT_TRUE(c.holds(o)) << c.name;
        // The loop below indexes both lists, so unequal lengths must end the test here.
        ASSERT_EQ(problems.size(), c.problems.size()) << c.name;
        for (std::size_t i = 0; i < problems.size(); ++i) {
            // The table holds only the start of each problem after the file's name and the comma,
            // and rfind at position 0 matches just that. What may follow is left open, but for the
            // closing words checked next.
            EXPECT_EQ(problems[i].rfind("my.conf, " + c.problems[i], 0), 0u) << c.name << ": " << problems[i];
            EXPECT_NE(problems[i].find("; the line is left out"), std::string::npos) << problems[i];
        }
    }
}

// A folder of the test's own, removed at its end.
struct Folder {
    // The process id keeps test programs running at the same time apart. Within one process every
    // Folder has this same path, so only one may be alive at a time: the first to end would take
    // the other's files with it.
    fs::path path = fs::temp_directory_path() / ("himando-settings-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
    // Writes a file and returns its full path. Folders in the name, as in "himando/himando.conf",
    // are made first. Binary mode keeps the line ends as given, and the stream is a temporary that
    // closes at the end of its statement, so the file is complete before its path is returned.
    std::string file(const std::string& name, const std::string& text) const {
        fs::create_directories((path / name).parent_path());
        std::ofstream(path / name, std::ios::binary) << text;
        return (path / name).string();
    }
};

TEST(Settings, TheFile) {
    const Folder dir;
    struct Case {
        const char* name;
        std::string path;
        // Whether a file that is not there passes in silence. It excuses nothing else: a folder in
        // its place and a file too large are reported although it is true in those rows.
        bool missing_ok;
        std::string problem;  // empty: none
        // The scale expected afterwards; 0 is the default, so it shows that nothing was taken from
        // the file.
        int scale;
    };
    // 70 KiB is above the limit of 64. The text is one long comment that would raise no problem by
    // itself, so the size alone can be what is refused.
    const std::string big = dir.file("big.conf", std::string(70 * 1024, '#'));
    const Case cases[] = {
        {"a good file", dir.file("good.conf", "scale = 3\n"), false, "", 3},
        {"the usual file, not there", (dir.path / "none.conf").string(), true, "", 0},
        {"a file asked for, not there", (dir.path / "none.conf").string(), false,
         "cannot read the settings file '" + (dir.path / "none.conf").string() +
             "': No such file or directory; going on without it",
         0},
        {"a folder in its place", dir.path.string(), true,
         "cannot read the settings file '" + dir.path.string() + "': Is a directory; going on without it", 0},
        {"far too large", big, true,
         "cannot read the settings file '" + big + "': larger than 64 KiB; going on without it", 0},
    };
    for (const Case& c : cases) {
        host::Options o;
        std::vector<std::string> problems;
        app::read_settings(c.path, c.missing_ok, o, problems);
        EXPECT_EQ(o.scale, c.scale) << c.name;
        if (c.problem.empty()) {
            // The message after << is evaluated only when the check fails, that is when there is a
            // first problem to show.
            EXPECT_TRUE(problems.empty()) << c.name << ": " << problems.front();
        } else {
            // Stops before the list is indexed if it is empty.
            ASSERT_EQ(problems.size(), 1u) << c.name;
            EXPECT_EQ(problems[0], c.problem) << c.name;
        }
    }
    // A file that cannot be opened (root opens any, whatever its mode).
    if (::geteuid() != 0) {
        // With no permission bits left the file cannot be opened, yet Folder can still remove it:
        // deleting needs write permission on the folder, not on the file.
        const std::string locked = dir.file("locked.conf", "scale = 3\n");
        ::chmod(locked.c_str(), 0);
        host::Options o;
        std::vector<std::string> problems;
        // The file exists, so missing_ok does not silence this failure.
        app::read_settings(locked, true, o, problems);
        EXPECT_EQ(o.scale, 0);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("Permission denied; going on without it"), std::string::npos) << problems[0];
    }
}

// What --write-config writes, read again, gives the settings it was written
// from, without a problem: every setting's value is one that it takes.
TEST(Settings, WrittenSettingsReadBackTheSame) {
    host::Options defaults;
    // Values away from the defaults, so that a setting lost between writing and reading comes back
    // as its default and is caught. The untouched set checks the other side: what is unset must
    // stay unset.
    host::Options changed;
    changed.machine.colours = 8;
    changed.scale = 7;
    changed.fullscreen = true;
    changed.aspect_4_3 = true;
    changed.renderer = host::Renderer::software;
    changed.mute = true;
    changed.no_graphics = true;
    // Off is not the same as unset: it must come back as a held false, not as an empty optional.
    changed.gloss = false;
    for (const host::Options& written : {defaults, changed}) {
        const std::string text = app::settings_text(written);
        host::Options read;
        std::vector<std::string> problems;
        app::apply_settings(text, "written", read, problems);
        EXPECT_TRUE(problems.empty()) << problems.front() << "\n" << text;
        EXPECT_EQ(read.machine.colours, written.machine.colours);
        EXPECT_EQ(read.scale, written.scale);
        EXPECT_EQ(read.fullscreen, written.fullscreen);
        EXPECT_EQ(read.aspect_4_3, written.aspect_4_3);
        EXPECT_EQ(read.renderer, written.renderer);
        EXPECT_EQ(read.mute, written.mute);
        EXPECT_EQ(read.no_graphics, written.no_graphics);
        EXPECT_EQ(read.gloss, written.gloss);
    }
    // A default with no value of its own stands as a comment.
    EXPECT_NE(app::settings_text(defaults).find("\n# scale = N\n"), std::string::npos);
    // The line feeds on both sides pin the whole line, so a gloss setting in force would not pass
    // for the comment.
    EXPECT_NE(app::settings_text(defaults).find("\n# gloss = yes|no\n"), std::string::npos);
}

// Sets an environment variable for the scope, or unsets it (nullopt).
struct Env {
    std::string name;
    // The value to put back at the end; empty if the variable was not set at all.
    std::optional<std::string> was;
    // The old value is copied into a string before the change, because the pointer from getenv may
    // not outlive a setenv. The body uses the member `name`, as `n` has been moved from.
    Env(std::string n, const std::optional<std::string>& value) : name(std::move(n)) {
        if (const char* v = std::getenv(name.c_str())) was = v;
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    // A variable that was not there is removed again, not left behind as an empty one.
    ~Env() {
        if (was)
            ::setenv(name.c_str(), was->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    // A copy would put the old value back a second time, at the end of its own scope.
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;
};

TEST(Settings, WhereTheFileIs) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string path;
    };
    // XDG_CONFIG_HOME counts only as an absolute path: unset, empty or relative, it gives way to
    // .config under HOME. With neither there is no file, told by an empty path.
    const Case cases[] = {
        {"/x/conf", "/home/a", "/x/conf/himando/himando.conf"},
        {std::nullopt, "/home/a", "/home/a/.config/himando/himando.conf"},
        {"", "/home/a", "/home/a/.config/himando/himando.conf"},
        {"relative/conf", "/home/a", "/home/a/.config/himando/himando.conf"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // Both variables must stay set while settings_path runs; they are put back at the end of
        // each pass.
        const Env xdg("XDG_CONFIG_HOME", c.xdg);
        const Env home("HOME", c.home);
        EXPECT_EQ(app::settings_path(), c.path) << c.xdg.value_or("(unset)");
    }
}

// Builds what main would get: the program's name first and a null pointer after the last argument,
// which the count leaves out. The list is taken by value because argv wants writable characters.
// All strings must be in place before their addresses are taken, since a later insertion could
// move them.
app::ParseResult parse(std::vector<std::string> args) {
    args.insert(args.begin(), "himando");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return app::parse_with_settings(static_cast<int>(args.size()), argv.data());
}

TEST(Settings, CommandLineOverFileOverDefaults) {
    const Folder dir;
    // Leads the usual path to this test's folder, so that the settings of whoever runs the test
    // play no part. The file written next must have the name that WhereTheFileIs expects under it.
    const Env xdg("XDG_CONFIG_HOME", dir.path.string());
    dir.file("himando/himando.conf", "scale = 3\nmute = yes\ncolors = 8\ngloss = yes\n");
    // Holds a scale alone. With --config the rows below expect mute and colours at their defaults,
    // so the named file stands in place of the usual one and is not added to it.
    const std::string other = dir.file("other.conf", "scale = 5\n");
    struct Case {
        std::vector<std::string> args;
        int scale;
        bool mute;
        int colours;
        std::optional<bool> gloss;
    };
    // In the second row the command line turns scale 3 into 2, 8 colours into 16 and gloss off,
    // while mute, which it does not mention, stays on from the file.
    const Case cases[] = {
        {{"--window"}, 3, true, 8, true},
        {{"--window", "--scale", "2", "--colors=16", "--no-gloss"}, 2, true, 16, false},
        {{"--window", "--no-config"}, 0, false, 16, std::nullopt},
        {{"--window", "--config", other}, 5, false, 16, std::nullopt},
        {{"--window", "--config", other, "--scale", "9"}, 9, false, 16, std::nullopt},
        // Played live, as typed: the file counts.
        {{"--replay", "keys.txt", "--tty"}, 3, true, 8, true},
        // Headless: the same results whoever runs it, unless a file is asked for.
        {{"--replay", "keys.txt"}, 0, false, 16, std::nullopt},
        {{"--replay", "keys.txt", "--gif", "k.gif", "--config", other}, 5, false, 16, std::nullopt},
    };
    for (const Case& c : cases) {
        const app::ParseResult r = parse(c.args);
        // Options are compared only for a command line that was accepted; otherwise its error is
        // shown and the test ends.
        ASSERT_EQ(r.action, app::ParseResult::Action::run) << r.error;
        EXPECT_EQ(r.options.scale, c.scale) << c.args.back();
        EXPECT_EQ(r.options.mute, c.mute) << c.args.back();
        EXPECT_EQ(r.options.machine.colours, c.colours) << c.args.back();
        EXPECT_EQ(r.options.gloss, c.gloss) << c.args.back();
    }
    // A command line in error is told as ever, whatever the file holds.
    EXPECT_EQ(parse({"--scale", "0"}).action, app::ParseResult::Action::error);
}

}  // namespace
