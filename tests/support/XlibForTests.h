#pragma once

#include "support/XErrorLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

namespace testsupport
{
inline std::atomic<int> xErrorsOutsideTests { 0 };

/** A test program is no JUCEApplication: JUCE sets up neither Xlib threading nor an error
    handler. Every X error that is not JUCE's own fails the test that runs when it arrives, as it
    would end a host. Call first in main. */
inline void prepareXlib()
{
    xerrorlog::install();
    xerrorlog::log().onUnexpected = [] (const xerrorlog::Error& e)
    {
        if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
            ADD_FAILURE() << xerrorlog::describe (e);
        else
            ++xErrorsOutsideTests;
    };
}

/** The program's exit status: failing too when X errors arrived before or after every test. */
inline int exitStatus (int testsResult)
{
    if (xErrorsOutsideTests > 0)
    {
        std::fprintf (stderr, "%d X error(s) arrived outside the tests\n", xErrorsOutsideTests.load());
        return 1;
    }
    return testsResult;
}
} // namespace testsupport
