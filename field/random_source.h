#pragma once

#include <cstdint>

// The drawing's own generator, so every platform starts from the same layout.
extern std::uint32_t randomState;

// The next value in 0..32767.
int nextRandom();

// A multiple of 1/16384 in [-1, 1), from one draw.
float randomUnit();
