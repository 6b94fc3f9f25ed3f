// The one way himando speaks on standard error, and holding lines back while
// the terminal host draws on that screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string_view>
#include <thread>

#include "host/core/report.h"

namespace {

TEST(Report, OneLineWithTheProgramsName) {
    testing::internal::CaptureStderr();
    host::report("cannot read script 'x': No such file or directory");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "himando: cannot read script 'x': No such file or directory\n");
}

TEST(Report, HeldLinesComeOutInOrderWhenTheLastHoldEnds) {
    testing::internal::CaptureStderr();
    {
        const host::HeldReports outer;
        host::report("first");
        {
            const host::HeldReports inner;
            std::thread([] { host::report("from another thread"); }).join();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "written while held";
        testing::internal::CaptureStderr();
        host::report("last");
    }
    host::report("after");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "himando: first\nhimando: from another thread\nhimando: last\nhimando: after\n");
}

// While the audio device opens, what a library writes on standard error
// (ALSA's complaint about a missing card, from the device's thread) goes
// nowhere; our own lines, from any thread, still go out, and afterwards
// standard error is itself again.
TEST(Report, LinesGoOutWhileTheLibrariesAreQuieted) {
    const auto library_says = [](std::string_view text) {
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    };
    testing::internal::CaptureStderr();
    {
        const host::LibrariesQuieted quiet;
        library_says("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'\n");
        host::report("no audio device (none found); running silent");
        std::thread([] { host::report("from another thread"); }).join();
    }
    library_says("said afterwards\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "himando: no audio device (none found); running silent\nhimando: from another thread\nsaid afterwards\n");
}

}  // namespace
