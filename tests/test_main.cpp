/*
 * Runs the tests with an exit handler that forces status 86 when the process exits while a
 * listener's flag marks a test as running.
 */
#include "exit_is_a_fault.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool testRunning = false;

void endAsAFault()
{
    // Returning from main also lands here, with the flag already false.
    if (!testRunning)
        return;
    std::fputs("FAIL: the code under test ended the process\n", stderr);
    // _Exit may not flush stdio, so pending output goes out first.
    std::fflush(nullptr);
    std::_Exit(kExitDuringATestStatus);
}

class ExitIsAFault : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { testRunning = true; }
    void OnTestEnd(const testing::TestInfo&) override { testRunning = false; }
};

} // namespace

void exitIsExpected()
{
    testRunning = false;
}

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    if (std::atexit(endAsAFault) != 0)
        return 1;
    // The listener list takes ownership and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new ExitIsAFault);
    return RUN_ALL_TESTS();
}
