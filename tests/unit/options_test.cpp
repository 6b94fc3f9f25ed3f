// The command line: hosts, the machine's faults, and usage errors.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// Runs the command-line parser on lists of words and checks the options, action or error message
// that come back. Tests hand their words to parse, which puts a program name in front, lays
// everything out as argc and argv for a main function, and returns the ParseResult. A typical
// accepted line is first asserted to be Action::run, with the parser's error as the failure text,
// before its option fields are read; refused lines are judged by action and message. The words
// live only for the call, so the texts in a result must not point into argv.
app::ParseResult parse(std::vector<std::string> args) {
    // The name goes in before the pointers are taken: an insertion moves the strings, and a short
    // string keeps its characters inside itself, so earlier pointers would dangle.
    args.insert(args.begin(), "himando");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // argv ends with a null pointer, as main's does, but argc leaves it out: two words give argc 3
    // and four entries in argv.
    argv.push_back(nullptr);
    return app::parse_options(static_cast<int>(args.size()), argv.data());
}

using Action = app::ParseResult::Action;

TEST(Options, ReplayWithTheMachinesFaults) {
    // The values -3 and -2 stand as words of their own, so an option that needs a value must take
    // the next word even when it begins with a dash.
    const auto r = parse(
        {"--replay", "keys.txt", "--out", "snaps", "--colors", "8", "--driver-error", "-3", "--graphics-error", "-2"});
    ASSERT_EQ(r.action, Action::run) << r.error;
    EXPECT_EQ(r.options.host, host::HostKind::replay);
    EXPECT_EQ(r.options.script, "keys.txt");
    // value_or turns a missing directory into a failed comparison. EXPECT_EQ does not stop the
    // test, so dereferencing an empty optional here would be undefined.
    EXPECT_EQ(r.options.out_dir.value_or(""), "snaps");
    EXPECT_EQ(r.options.machine.colours, 8);
    EXPECT_EQ(r.options.faults.driver_error, -3);
    EXPECT_EQ(r.options.faults.graphics_error, -2);

    // The same options with their values joined by an equals sign. A lone - is accepted as the
    // script, and a graphics error may be positive, unlike a driver error.
    const auto eq = parse({"--replay=-", "--colors=16", "--graphics-error=5"});
    ASSERT_EQ(eq.action, Action::run) << eq.error;
    EXPECT_EQ(eq.options.script, "-");
    EXPECT_FALSE(eq.options.out_dir);
    EXPECT_EQ(eq.options.machine.colours, 16);
    EXPECT_EQ(eq.options.faults.graphics_error, 5);
}

TEST(Options, HowTheTerminalShowsTheScreen) {
    using host::TtyGraphics;
    struct Case {
        std::vector<std::string> args;
        TtyGraphics want;
        // Both spellings write two fields that must agree: no_graphics is true exactly when
        // tty_graphics is none. In the last row --no-graphics sets both, and the later "auto" has
        // to clear the flag as well as change the choice.
        bool no_graphics;
    };
    const Case cases[] = {
        {{"--tty"}, TtyGraphics::automatic, false},
        {{"--tty", "--tty-graphics", "sixel"}, TtyGraphics::sixel, false},
        {{"--tty", "--tty-graphics=kitty"}, TtyGraphics::kitty, false},
        {{"--tty", "--tty-graphics", "braille"}, TtyGraphics::braille, false},
        {{"--tty", "--tty-graphics", "none"}, TtyGraphics::none, true},
        {{"--tty", "--no-graphics"}, TtyGraphics::none, true},
        {{"--tty", "--no-graphics", "--tty-graphics", "auto"}, TtyGraphics::automatic, false},  // the last word holds
    };
    for (const Case& c : cases) {
        const auto r = parse(c.args);
        ASSERT_EQ(r.action, Action::run) << r.error;
        EXPECT_EQ(r.options.tty_graphics, c.want) << c.args.back();
        EXPECT_EQ(r.options.no_graphics, c.no_graphics) << c.args.back();
    }
    // An unknown name must be refused with the accepted ones listed; only that part of the message
    // is compared.
    const auto bad = parse({"--tty", "--tty-graphics", "iterm"});
    EXPECT_NE(bad.action, Action::run);
    EXPECT_NE(bad.error.find("takes auto, sixel, kitty, braille or none"), std::string::npos) << bad.error;
}

TEST(Options, DefaultsAndTheOtherHosts) {
    const auto none = parse({});
    ASSERT_EQ(none.action, Action::run);
    EXPECT_EQ(none.options.host, host::HostKind::automatic);
    EXPECT_EQ(none.options.machine.colours, 16);
    // 0 can mean "no fault" because the command line refuses 0 as a value for either fault option.
    EXPECT_EQ(none.options.faults.driver_error, 0);
    EXPECT_EQ(none.options.faults.graphics_error, 0);

    const auto tty = parse({"--tty", "--no-graphics", "--mute"});
    ASSERT_EQ(tty.action, Action::run) << tty.error;
    EXPECT_EQ(tty.options.host, host::HostKind::terminal);
    EXPECT_TRUE(tty.options.no_graphics);
    EXPECT_TRUE(tty.options.mute);

    const auto win = parse({"--window", "--scale", "2", "--fullscreen", "--aspect", "4:3"});
    ASSERT_EQ(win.action, Action::run) << win.error;
    EXPECT_EQ(win.options.host, host::HostKind::window);
    EXPECT_EQ(win.options.scale, 2);
    EXPECT_TRUE(win.options.fullscreen);
    EXPECT_TRUE(win.options.aspect_4_3);
    EXPECT_EQ(win.options.renderer, host::Renderer::automatic);
    for (const auto& [name, want] :
         {std::pair{"software", host::Renderer::software}, std::pair{"gpu", host::Renderer::gpu},
          std::pair{"auto", host::Renderer::automatic}})
        EXPECT_EQ(parse({"--renderer", name}).options.renderer, want) << name;
}

// A script played live in the window or the terminal, recording what is
// typed there, and the GIF: which options go together.
TEST(Options, LivePlaybackRecordingAndTheGif) {
    // A script together with --window or --tty is live, and the host is then the window or
    // terminal, not replay. The second row puts --tty before --replay, so the order must not
    // matter. The vectors are spelled out because std::pair cannot deduce a type from a bare
    // braced list.
    for (const auto& [args, host] :
         {std::pair{std::vector<std::string>{"--replay", "s.txt", "--window"}, host::HostKind::window},
          std::pair{std::vector<std::string>{"--tty", "--replay=s.txt", "--speed", "4"}, host::HostKind::terminal}}) {
        const auto r = parse(args);
        ASSERT_EQ(r.action, Action::run) << r.error;
        EXPECT_EQ(r.options.host, host);
        EXPECT_TRUE(r.options.live);
        EXPECT_EQ(r.options.script, "s.txt");
    }
    EXPECT_EQ(parse({"--tty", "--replay=s.txt", "--speed", "4"}).options.speed, 4.0);
    EXPECT_EQ(parse({"--replay", "s.txt", "--window", "--speed=0.25"}).options.speed, 0.25);
    EXPECT_EQ(parse({"--replay", "s.txt", "--window", "--speed=100"}).options.speed, 100.0);
    // Without a window or terminal the same script is not live, and the speed stays at its default
    // of 1.
    EXPECT_FALSE(parse({"--replay", "s.txt"}).options.live);
    EXPECT_EQ(parse({"--replay", "s.txt"}).options.speed, 1.0);

    // A GIF keeps the replay host, yet --speed is allowed with it, though a plain replay refuses
    // that option.
    const auto gif = parse({"--replay", "s.txt", "--gif", "s.gif", "--scale", "2", "--speed", "1.5"});
    ASSERT_EQ(gif.action, Action::run) << gif.error;
    EXPECT_EQ(gif.options.host, host::HostKind::replay);
    EXPECT_EQ(gif.options.gif.value_or(""), "s.gif");
    EXPECT_EQ(gif.options.scale, 2);
    EXPECT_EQ(gif.options.speed, 1.5);

    for (const auto& args : {std::vector<std::string>{"--record", "s.txt"}, {"--tty", "--record=s.txt"}}) {
        const auto rec = parse(args);
        ASSERT_EQ(rec.action, Action::run) << rec.error;
        EXPECT_EQ(rec.options.record.value_or(""), "s.txt");
        EXPECT_FALSE(rec.options.live);
    }

    // Each row pins the one message reported for a bad combination. --replay may join one live
    // host, so in the first row it is the second live host that is refused. --out beside --tty
    // gets a different message from --out without a script, and --record with --replay is refused
    // in either order.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } refused[] = {
        {{"--replay", "s", "--tty", "--window"}, "--window cannot be combined with another host"},
        {{"--replay", "s", "--tty", "--out", "d"},
         "--out goes with --replay alone (headless), not with --window or --tty"},
        {{"--window", "--replay", "s", "--gif", "s.gif"},
         "--gif goes with --replay alone (headless), not with --window or --tty"},
        {{"--gif", "s.gif"}, "--gif goes with --replay"},
        {{"--replay", "s", "--speed", "2"}, "--speed goes with --replay SCRIPT and --window, --tty or --gif"},
        {{"--tty", "--speed", "2"}, "--speed goes with --replay SCRIPT and --window, --tty or --gif"},
        {{"--replay", "s", "--record", "r"}, "--record cannot be combined with --replay"},
        {{"--record", "r", "--replay", "s", "--tty"}, "--record cannot be combined with --replay"},
        {{"--record", ""}, "--record needs a FILE"},
    };
    for (const auto& c : refused) {
        const auto r = parse(c.args);
        EXPECT_EQ(r.action, Action::error) << c.error;
        EXPECT_EQ(r.error, c.error);
    }
    // Speeds: from 0.01 (every pause a hundred times as long, and no
    // longer: a smaller one made every key's moment overflow), up to 100,
    // written plainly.
    const std::string tiny = "0." + std::string(300, '0') + "1";
    // 0.0099 and 100.5 lie just outside the range. 1e2 would be 100 and 0x2 would be 2, both
    // within it, but they are refused for their spelling, as are the leading space and the
    // trailing x. tiny is passed through c_str() so that the list's elements share one type.
    for (const std::string bad :
         {"0", "-1", "0.0099", tiny.c_str(), "100.5", "1e2", "inf", "nan", "0x2", "2x", "", " 2"}) {
        const auto r = parse({"--replay", "s", "--window", "--speed", bad});
        EXPECT_EQ(r.action, Action::error) << bad;
        EXPECT_EQ(r.error, "--speed takes a number from 0.01 to 100 (2, 0.5)") << bad;
    }
    // The lower bound itself is allowed. The comparison is exact, so the parsed text must round to
    // the same double as the literal 0.01.
    EXPECT_EQ(parse({"--replay", "s", "--window", "--speed", "0.01"}).options.speed, 0.01);
}

TEST(Options, TheGlossIsEachHostsUnlessAsked) {
    // An empty gloss is a third state, distinct from false: it leaves the choice to the host. An
    // empty optional equals neither true nor false, so the comparisons below also prove that a
    // value was set.
    EXPECT_FALSE(parse({}).options.gloss.has_value());
    EXPECT_EQ(parse({"--window", "--gloss"}).options.gloss, true);
    EXPECT_EQ(parse({"--tty", "--no-gloss"}).options.gloss, false);
    EXPECT_EQ(parse({"--no-gloss", "--gloss"}).options.gloss, true);  // the last one counts
    // An option may be shortened while the prefix fits only one: --no-gl can only be --no-gloss,
    // whereas --no-g would also fit --no-graphics.
    EXPECT_EQ(parse({"--no-gl"}).options.gloss, false);
}

TEST(Options, HelpAndVersionWinOverTheRest) {
    EXPECT_EQ(parse({"--help"}).action, Action::help);
    EXPECT_EQ(parse({"-h"}).action, Action::help);
    // --tty alone would give Action::run, so this shows that --version overrides an otherwise
    // valid line.
    EXPECT_EQ(parse({"--tty", "--version"}).action, Action::version);
    EXPECT_NE(app::usage_text().find("--replay SCRIPT"), std::string::npos);
}

TEST(Options, UsageErrorsAreOneLine) {
    // Rows cover values that are missing or empty, numbers with trailing text (-3x), numbers just
    // outside a range (scale 0 and 17 for 1 to 16), conflicting hosts, and a flag given a value.
    // Only the form of the message is checked here; the exact wording is compared in the tests
    // around this one.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"stray"},
        {"-x"},
        {"--replay"},
        {"--replay", "a", "--out"},
        {"--replay", "a", "--out="},
        {"--out", "snaps"},  // --out without --replay
        {"--colors", "12"},
        {"--colors", "eight"},
        {"--colors"},
        {"--driver-error", "3"},
        {"--driver-error", "0"},
        {"--driver-error", "-3x"},
        {"--graphics-error", "0"},
        {"--graphics-error", ""},
        {"--window", "--tty"},
        {"--replay", "a", "--window", "--tty"},
        {"--speed", "2"},
        {"--record", ""},
        {"--scale", "0"},
        {"--scale", "17"},
        {"--aspect", "2:1"},
        {"--renderer", "opengl"},
        {"--renderer"},
        {"--mute=yes"},
    };
    for (const auto& args : bad) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        const auto r = parse(args);
        EXPECT_EQ(r.action, Action::error) << shown;
        EXPECT_FALSE(r.error.empty()) << shown;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << shown;
    }
    EXPECT_EQ(parse({"--bogus"}).error, "unknown option '--bogus'");
}

// What each mistake is called, word for word.
TEST(Options, EachMistakeIsNamed) {
    // The numeric rows guard against narrowing before the range check: cut to 16 bits, 65536 would
    // become 0, 32768 would become -32768 and -32769 would become 32767. An unknown option is
    // quoted without its =value, and a mistake under the alias --colours is reported as --colors.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus=3"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--tty", "stray"}, "unexpected argument 'stray'"},
        {{"--", "--tty"}, "unexpected argument '--tty'"},  // -- ends the options
        // what a terminal would obey or not show is shown, not sent
        {{"stray\x1b[2J"}, "unexpected argument 'stray\\x1b[2J'"},
        {{"--", "\u202Eyrt--"}, "unexpected argument '\\u{202e}yrt--'"},
        {{"--bogus\u200B=1"}, "unknown option '--bogus\\u{200b}'"},
        {{"-\x07"}, "unknown option '-\\x07'"},
        {{"--tty=yes"}, "--tty takes no value"},
        {{"--help=x"}, "--help takes no value"},
        {{"--version=1"}, "--version takes no value"},
        {{"--replay"}, "--replay needs a SCRIPT (a file, or - for standard input)"},
        {{"--colours", "12"}, "--colors takes 16 or 8"},
        // The program reads a graphics result as a 16-bit signed number.
        {{"--driver-error=-32769"}, "--driver-error takes a negative CODE, -32768 to -1"},
        {{"--driver-error", "1"}, "--driver-error takes a negative CODE, -32768 to -1"},
        {{"--graphics-error=65536"}, "--graphics-error takes a CODE other than 0, -32768 to 32767"},
        {{"--graphics-error", "32768"}, "--graphics-error takes a CODE other than 0, -32768 to 32767"},
        {{"--graphics-error", "-32769"}, "--graphics-error takes a CODE other than 0, -32768 to 32767"},
        {{"--scale=99999999999"}, "--scale takes a whole number from 1 to 16"},
        // A prefix of more than one option names them all; an alias is its
        // option's, so "--col" stays one option.
        {{"--re", "x"}, "option '--re' is ambiguous: --record, --replay or --renderer"},
        {{"--no"}, "option '--no' is ambiguous: --no-graphics, --no-gloss or --no-config"},
        {{"--g=1"}, "option '--g' is ambiguous: --gif, --gloss or --graphics-error"},
        {{"--col=12"}, "--colors takes 16 or 8"},
    };
    for (const auto& c : cases) {
        const auto r = parse(c.args);
        EXPECT_EQ(r.action, Action::error) << c.args.front();
        EXPECT_EQ(r.error, c.error) << c.args.front();
    }
}

// A word that names a file one can read was most likely meant as a script:
// the mistake says how to replay it, as a shell would take it back.
TEST(Options, AFileGivenAloneIsOfferedToReplay) {
    // A writable array, because mkdtemp replaces the six X's in place; afterwards name holds the
    // path of the new directory.
    char name[] = "/tmp/hm-XXXXXX";  // short: a long argument is cut in the message
    ASSERT_NE(::mkdtemp(name), nullptr);
    const std::filesystem::path dir = name;
    // Each stream is a temporary, closed at the end of its statement, so the files are complete
    // before the parser looks for them.
    for (const char* file : {"session.txt", "my session's.txt"}) std::ofstream(dir / file) << "RET\n";
    const std::string d = dir.string();
    // A plain path is offered unquoted. One with a space or an apostrophe goes in single quotes,
    // where the apostrophe is written '\'' : close the quotes, add an escaped one, open them
    // again. The offer is also made for a word after --.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{d + "/session.txt"},
         "unexpected argument '" + d + "/session.txt'; did you mean --replay " + d + "/session.txt?"},
        {{"--tty", "--", d + "/session.txt"},
         "unexpected argument '" + d + "/session.txt'; did you mean --replay " + d + "/session.txt?"},
        {{d + "/my session's.txt"},
         "unexpected argument '" + d + "/my session's.txt'; did you mean --replay '" + d + "/my session'\\''s.txt'?"},
        // A folder, a missing file: no script to offer.
        {{d}, "unexpected argument '" + d + "'"},
        {{d + "/missing.txt"}, "unexpected argument '" + d + "/missing.txt'"},
    };
    for (const auto& c : cases) {
        const auto r = parse(c.args);
        EXPECT_EQ(r.action, Action::error) << c.args.back();
        EXPECT_EQ(r.error, c.error) << c.args.back();
    }
    // A long name is cut where the message quotes it, never where it is
    // offered to be typed again.
    const std::string long_name = d + "/a-session-saved-under-a-name-of-some-length.txt";
    std::ofstream(long_name) << "RET\n";
    const std::string error = parse({long_name}).error;
    // The ellipsis must stand directly before the closing quote, which shows that the quoted name
    // was cut at its end.
    EXPECT_NE(error.find("…'"), std::string::npos) << error;
    EXPECT_TRUE(error.ends_with("; did you mean --replay " + long_name + "?")) << error;
    // The checks made since the directory was created are all EXPECTs, so a failed one still
    // reaches this clean-up.
    std::filesystem::remove_all(dir);
}

TEST(Options, EdgesOfTheRangesAndTheOtherSpellings) {
    // Both ends of each fault range are inclusive; this line and the next take opposite ends. The
    // closing -- with nothing after it is accepted.
    const auto low = parse({"--driver-error", "-32768", "--graphics-error=32767", "--colours=8", "--scale=16", "--"});
    ASSERT_EQ(low.action, Action::run) << low.error;
    EXPECT_EQ(low.options.faults.driver_error, -32768);
    EXPECT_EQ(low.options.faults.graphics_error, 32767);
    EXPECT_EQ(low.options.machine.colours, 8);
    EXPECT_EQ(low.options.scale, 16);

    const auto high = parse({"--driver-error=-1", "--graphics-error", "-32768", "--aspect=16:10"});
    ASSERT_EQ(high.action, Action::run) << high.error;
    EXPECT_EQ(high.options.faults.driver_error, -1);
    EXPECT_EQ(high.options.faults.graphics_error, -32768);
    EXPECT_FALSE(high.options.aspect_4_3);
}

TEST(Options, HelpShowsEveryRangeInAlignedColumns) {
    const std::string help = app::usage_text();
    for (const char* shown : {"--scale N", "1-16", "--aspect 4:3|16:10", "--colors 16|8", "--colours", "-32768 to -1",
                              "-32768 to 32767", "for testing"})
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
    // Every option's description, and every continued line, starts in one column.
    std::size_t column = 0;
    std::size_t start = 0;
    // Walks the help line by line. It relies on the text ending in a newline: the last end + 1
    // then equals help.size() and the loop stops.
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        const std::string line = help.substr(start, end - start);
        start = end + 1;
        EXPECT_LE(line.size(), 80u) << line;
        // rfind from position 0 can match only at the start, so lines not indented by two spaces,
        // such as blank ones, are left out of the column check.
        if (line.rfind("  ", 0) != 0) continue;
        const std::size_t gap = line.find("  ", 2);
        // A third space marks a continued line, whose text is its first non-space character.
        // Otherwise an option starts at column 2, and its description follows the next run of two
        // or more spaces: after "  --scale N" the gap is at 11, and the search goes on from there.
        const std::size_t text = line.find_first_not_of(' ', line[2] == ' ' ? 0 : gap);
        // The first indented line sets the column for the rest. 0 can mean "not yet known" because
        // these lines begin with spaces.
        if (column == 0) column = text;
        EXPECT_EQ(text, column) << line;
    }
}

}  // namespace
