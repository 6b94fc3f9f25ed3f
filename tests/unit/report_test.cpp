// The one way himando speaks on standard error, and holding lines back while
// the terminal host draws on that screen.
#include <gtest/gtest.h>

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

}  // namespace
