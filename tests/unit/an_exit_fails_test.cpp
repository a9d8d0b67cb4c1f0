// The tests' own main held to its promise: a test in which the program ends
// itself, with status 0 as 'q' does, must end with the main's failing status.

#include "scene.h"

#include <gtest/gtest.h>

TEST(TheTestsMain, CountsAnExitAsAFailure)
{
    onKeyboard('q', 0, 0);
}
