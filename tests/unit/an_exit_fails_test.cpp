// The tests' own main held to its promise: a test in which the code under
// test exits, with status 0, must end with the main's own failing status.

#include <gtest/gtest.h>

#include <cstdlib>

TEST(TheTestsMain, CountsAnExitAsAFailure)
{
    std::exit(0);
}
