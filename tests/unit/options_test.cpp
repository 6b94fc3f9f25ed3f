// The command line: hosts, the machine's faults, and usage errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/options.h"

namespace {

host::ParseResult parse(std::vector<std::string> args) {
    args.insert(args.begin(), "himando");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return host::parse_options(static_cast<int>(args.size()), argv.data());
}

using Action = host::ParseResult::Action;

TEST(Options, ReplayWithTheMachinesFaults) {
    const auto r = parse(
        {"--replay", "keys.txt", "--out", "snaps", "--colors", "8", "--driver-error", "-3", "--graphics-error", "-2"});
    ASSERT_EQ(r.action, Action::run) << r.error;
    EXPECT_EQ(r.options.host, host::HostKind::replay);
    EXPECT_EQ(r.options.script, "keys.txt");
    EXPECT_EQ(r.options.out_dir.value_or(""), "snaps");
    EXPECT_EQ(r.options.machine.colours, 8);
    EXPECT_EQ(r.options.faults.driver_error, -3);
    EXPECT_EQ(r.options.faults.graphics_error, -2);

    const auto eq = parse({"--replay=-", "--colors=16", "--graphics-error=5"});
    ASSERT_EQ(eq.action, Action::run) << eq.error;
    EXPECT_EQ(eq.options.script, "-");
    EXPECT_FALSE(eq.options.out_dir);
    EXPECT_EQ(eq.options.machine.colours, 16);
    EXPECT_EQ(eq.options.faults.graphics_error, 5);
}

TEST(Options, DefaultsAndTheOtherHosts) {
    const auto none = parse({});
    ASSERT_EQ(none.action, Action::run);
    EXPECT_EQ(none.options.host, host::HostKind::automatic);
    EXPECT_EQ(none.options.machine.colours, 16);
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

TEST(Options, HelpAndVersionWinOverTheRest) {
    EXPECT_EQ(parse({"--help"}).action, Action::help);
    EXPECT_EQ(parse({"-h"}).action, Action::help);
    EXPECT_EQ(parse({"--tty", "--version"}).action, Action::version);
    EXPECT_NE(host::usage_text().find("--replay SCRIPT"), std::string::npos);
}

TEST(Options, UsageErrorsAreOneLine) {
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
        {"--replay", "a", "--window"},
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

}  // namespace
