/*
 * Pins the integers nextRandom yields from state 1 and the fraction randomUnit makes of a draw.
 * Both go through the global randomState, which is therefore reset before each test.
 */
#include "random_source.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class RandomSource : public testing::Test {
protected:
    void SetUp() override { randomState = 1; }
};

TEST_F(RandomSource, FirstTenDrawsOfAFreshSource)
{
    const int expected[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
    for (int value : expected)
        EXPECT_EQ(nextRandom(), value);
}

// Finds a state whose next draw is k, so randomUnit can be asked for it.
std::uint32_t stateBeforeDraw(int k)
{
    for (long step = 0; step < (1L << 24); ++step) {
        // Kept before the draw, because nextRandom moves the state on.
        const std::uint32_t before = randomState;
        if (nextRandom() == k)
            return before;
    }
    ADD_FAILURE() << "no draw of " << k;
    return 0;
}

TEST_F(RandomSource, UnitValuesAreExactlyKOver16384MinusOne)
{
    // 32767 / 16384 - 1 = 0.99993896484375: exact in float, and still short of 1.
    const struct {
        int k;
        float unit;
    } cases[] = {{0, -1.0f}, {16384, 0.0f}, {32767, 0.99993896484375f}, {1, -0.99993896484375f}};
    for (const auto& c : cases) {
        randomState = stateBeforeDraw(c.k);
        EXPECT_EQ(randomUnit(), c.unit) << "k = " << c.k;
    }
}

} // namespace
