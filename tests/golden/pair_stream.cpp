// Draws the chords of a long stream of pairs of circles, each from both sides,
// and prints a digest of every call for each block of pairs: a build for
// another machine must print the same lines. The pairs are built from integers
// alone, so every machine starts from the same floats. Every other pair has a
// chord within a hair of 127.5 long, whose grey is near zero, where its last
// bits are the first to move when arithmetic is carried wider than double.

#include "circle.h"
#include "gl_recorder.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Positions and radii are whole multiples of 1/1024 of a unit, exact as floats.
constexpr std::int64_t kUnit = 1024;
constexpr int kBlock = 10000;

std::uint64_t state = 0x5175696c6c6d6572; // splitmix64, seeded with the drawing's name

std::uint64_t nextBits()
{
    std::uint64_t z = (state += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
}

// A whole number from low to high, both included.
std::int64_t between(std::int64_t low, std::int64_t high)
{
    return low + static_cast<std::int64_t>(nextBits() % static_cast<std::uint64_t>(high - low + 1));
}

std::int64_t integerRoot(std::int64_t n)
{
    std::int64_t root = 0;
    for (std::int64_t bit = std::int64_t{1} << 24; bit > 0; bit >>= 1) // roots here stay below 2^20
        if ((root + bit) * (root + bit) <= n)
            root += bit;
    return root;
}

float toField(std::int64_t units)
{
    return static_cast<float>(static_cast<std::int32_t>(units)) / kUnit;
}

struct Pair {
    std::int64_t ax, ay, ra, bx, by, rb;
};

// Two circles whose centres lie about `apart` units apart, in any direction.
Pair placed(std::int64_t ra, std::int64_t rb, std::int64_t apart)
{
    Pair pair{between(-512 * kUnit, 512 * kUnit), between(-384 * kUnit, 384 * kUnit), ra, 0, 0, rb};
    const std::int64_t dx = between(-apart, apart);
    const std::int64_t dy = integerRoot(apart * apart - dx * dx) * (nextBits() & 1 ? 1 : -1);
    pair.bx = pair.ax + dx;
    pair.by = pair.ay + dy;
    return pair;
}

// Any two circles of the drawing's sizes, from nested through crossing to apart.
Pair anyPair()
{
    const std::int64_t ra = between(0, 120 * kUnit), rb = between(0, 120 * kUnit);
    const std::int64_t gap = ra > rb ? ra - rb : rb - ra;
    return placed(ra, rb, between(gap > kUnit ? gap - kUnit : 0, ra + rb + kUnit));
}

// Two circles whose common chord is 127.5 long, give or take 1/64.
Pair nearlyBlackPair()
{
    const std::int64_t half = 255 * kUnit / 4 + between(-8, 8);
    const std::int64_t ra = between(half + 1, 120 * kUnit), rb = between(half + 1, 120 * kUnit);
    const std::int64_t toA = integerRoot(ra * ra - half * half), toB = integerRoot(rb * rb - half * half);
    // The centres lie on either side of the chord, or on the same side.
    const std::int64_t apart = nextBits() & 1 ? toA + toB : (toA > toB ? toA - toB : toB - toA);
    return placed(ra, rb, apart);
}

std::uint64_t digest = 0xcbf29ce484222325; // FNV-1a, over every line recorded so far

void addToDigest(const std::string& line)
{
    for (const char c : line + '\n') {
        digest ^= static_cast<unsigned char>(c);
        digest *= 0x100000001b3;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const long pairs = argc > 1 ? std::atol(argv[1]) : 1000000;
    long blockChords = 0;
    for (long i = 0; i < pairs; ++i) {
        const Pair p = i % 2 == 0 ? anyPair() : nearlyBlackPair();
        const Circle a(toField(p.ax), toField(p.ay), toField(p.ra), 0, 0, 0, circles);
        const Circle b(toField(p.bx), toField(p.by), toField(p.rb), 0, 0, 1, circles);
        clearRecording();
        Circle::drawChord(a, b);
        Circle::drawChord(b, a);
        for (const std::string& line : recordedCalls)
            addToDigest(line);
        blockChords += static_cast<long>(recordedCalls.size() / 5);
        if ((i + 1) % kBlock == 0 || i + 1 == pairs) {
            std::printf("pairs %ld to %ld: %ld chords, digest %016" PRIx64 "\n", i / kBlock * kBlock, i, blockChords,
                        digest);
            blockChords = 0;
        }
    }
}
