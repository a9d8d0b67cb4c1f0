/*
 * Pins the exact numbers populateCircles gives the first two circles, how it ends when memory runs
 * out, and how Circle::advance moves and wraps a disc. Population and Step are one fixture under
 * two names, so both suites work on the same global circles. Floats are compared with EXPECT_EQ,
 * not with a tolerance, so a change in the last bit of the arithmetic fails here.
 */
#include "exit_is_a_fault.h"
#include "failing_allocations.h"
#include "fresh_field.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <unistd.h>

namespace {

using Population = FreshField;

TEST_F(Population, FirstTwoCirclesFromAFreshSource)
{
    populateCircles();
    const Circle& c0 = *circles[0];
    EXPECT_EQ(c0.x, 458.34375f);
    EXPECT_EQ(c0.y, 26.5078125f);
    EXPECT_EQ(c0.radius, 37.034912109375f);
    EXPECT_EQ(c0.vx, -0.162139892578125f);
    EXPECT_EQ(c0.vy, 0.006927490234375f);

    const Circle& c1 = *circles[1];
    EXPECT_EQ(c1.x, -384.3125f);
    EXPECT_EQ(c1.y, -4.03125f);
    EXPECT_EQ(c1.radius, 27.169189453125f);
    EXPECT_EQ(c1.vx, 0.101104736328125f);
    EXPECT_EQ(c1.vy, -0.1641387939453125f);
}

// WebAssembly has no fork() for a death test.
#if GTEST_HAS_DEATH_TEST
TEST_F(Population, EndsSilentlyWithStatus1WhenMemoryRunsOut)
{
    // The block runs in a forked child, so neither the failing allocations nor the redirected
    // stdout reaches later tests.
    EXPECT_EXIT(
        {
            exitIsExpected();
            dup2(STDERR_FILENO, STDOUT_FILENO); // so stdout is checked too
            failAllocations(true);
            populateCircles();
            std::puts("populated anyway");
        },
        testing::ExitedWithCode(1), testing::IsEmpty());
}
#endif

using Step = FreshField;

// A disc beyond a border wraps only if its drift carries it further out: at -600 with vx 0.25 it
// goes on to -599.75, while at 522 with the same drift it reappears at -522.
TEST_F(Step, WrapsOnlyPastTheBorderItMovesTowards)
{
    // The border lies one radius outside the field, here 512 + 10 = 522 and 384 + 10 = 394.
    // Landing exactly on it does not wrap: 521.75 + 0.25 stays at 522.
    const struct {
        const char* what;
        float x, y, vx, vy;
        float expectedX, expectedY;
        // Rows that leave this out get 10; the last row passes 0, which brings the border in to
        // 512.
        float radius = 10; // the disc has left the field past 522 / 394
    } cases[] = {
        {"right, lands on the border", 521.75f, 0, 0.25f, 0, 522.0f, 0},
        {"right, just past", 522.0f, 0, 0.25f, 0, -522.0f, 0},
        {"left, lands on the border", -521.75f, 0, -0.25f, 0, -522.0f, 0},
        {"left, just past", -522.0f, 0, -0.25f, 0, 522.0f, 0},
        {"right, moving away", -600.0f, 0, 0.25f, 0, -599.75f, 0},
        {"left, moving away", 600.0f, 0, -0.25f, 0, 599.75f, 0},
        {"no drift, inside", 511.96875f, 0, 0, 0, 511.96875f, 0},
        {"no drift, past the right border", 600.0f, 0, 0, 0, 600.0f, 0},
        {"down, lands on the border", 0, -393.75f, 0, -0.25f, 0, -394.0f},
        {"down, just past", 0, -394.0f, 0, -0.25f, 0, 394.0f},
        {"up, lands on the border", 0, 393.75f, 0, 0.25f, 0, 394.0f},
        {"up, just past", 0, 394.0f, 0, 0.25f, 0, -394.0f},
        {"up, moving away", 0, -400.0f, 0, 0.25f, 0, -399.75f},
        {"down, moving away", 0, 400.0f, 0, -0.25f, 0, 399.75f},
        {"no drift, inside vertically", 0, 383.9765625f, 0, 0, 0, 383.9765625f},
        {"both axes at once", 522.0f, -394.0f, 0.25f, -0.25f, -522.0f, 394.0f},
        {"no radius, at the border itself", 512.0f, 0, 0.25f, 0, -512.0f, 0, 0},
    };
    for (const auto& c : cases) {
        Circle circle(c.x, c.y, c.radius, c.vx, c.vy, 0, circles);
        circle.advance();
        EXPECT_EQ(circle.x, c.expectedX) << c.what;
        EXPECT_EQ(circle.y, c.expectedY) << c.what;
    }
}

} // namespace
