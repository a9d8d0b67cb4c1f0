/*
 * Steps a 32-bit linear congruential state and scales its upper bits: state 1 yields 16838, then
 * about 0.0277.
 */
#include "random_source.h"

std::uint32_t randomState = 1;

int nextRandom()
{
    // Unsigned arithmetic wraps modulo 2^32 by definition.
    randomState = randomState * 1103515245u + 12345u;
    return static_cast<int>((randomState >> 16) & 0x7FFFu);
}

float randomUnit()
{
    const int k = nextRandom();
    const float q = static_cast<float>(k / 16384.0);
    return static_cast<float>(q - 1.0);
}
