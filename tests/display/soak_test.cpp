// Three minutes full screen at 1920x1080: frames keep coming at the timer's
// pace and resident memory stays flat once start-up is over.

#include "virtual_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Finds the VmRSS line in the process's /proc status; stol skips the padding before the number and
// stops at the unit. Gives -1 when the file can't be opened or has no such line.
long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Counts newlines, so a last line still being written is left out, and a file that doesn't exist
// yet counts as 0.
long linesIn(const std::string& path)
{
    std::ifstream file(path);
    return std::count(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(), '\n');
}

TEST(Soak, ThreeMinutesAtTheTimersPaceWithFlatMemory)
{
    constexpr int kSeconds = 180, kSettleSeconds = 20, kWindowSeconds = 10;
    const std::string swaps = "/tmp/quillmere-soak-swaps-" + std::to_string(getpid());
    VirtualDisplay display(1920, 1080);
    Process program({QUILLMERE_BINARY},
                    environmentFor(display, {"LD_PRELOAD=" SWAP_CLOCK, "SWAP_CLOCK_LOG=" + swaps}));
    ASSERT_FALSE(display.waitForWindow("Quillmere").empty());

    // The extremes start out of reach, so the first window measured replaces both.
    long settledKiB = 0, highestKiB = 0, framesAtWindowStart = 0;
    double slowestFps = 1e9, fastestFps = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int second = 1; second <= kSeconds; ++second) {
        // Waits for a moment counted from the start, not for one second more, so time spent on the
        // checks doesn't add up and stretch the windows.
        std::this_thread::sleep_until(start + std::chrono::seconds(second));
        ASSERT_TRUE(program.running()) << "ended after " << second << " s";
        const long rss = residentKiB(program.pid());
        if (second == kSettleSeconds) {
            settledKiB = rss;
            framesAtWindowStart = linesIn(swaps);
        }
        if (second > kSettleSeconds) {
            highestKiB = std::max(highestKiB, rss);
            // Windows close at seconds 30, 40 and so on to 180, sixteen in all, each starting from
            // the count that ended the one before. If the log grows by 330 lines in one, that is
            // 33.0 frames a second.
            if ((second - kSettleSeconds) % kWindowSeconds == 0) {
                const long frames = linesIn(swaps);
                const double fps = double(frames - framesAtWindowStart) / kWindowSeconds;
                slowestFps = std::min(slowestFps, fps);
                fastestFps = std::max(fastestFps, fps);
                framesAtWindowStart = frames;
            }
        }
    }
    display.run("xdotool key q");
    EXPECT_EQ(program.waitForExit(5s), std::optional<int>(0));
    std::remove(swaps.c_str());

    std::printf("frames per second over 10 s windows: %.1f to %.1f\n", slowestFps, fastestFps);
    std::printf("resident memory: %ld KiB at %d s, at most %ld KiB after\n", settledKiB, kSettleSeconds, highestKiB);
    // The timer re-arms 30 ms after each tick: a little under 33.3 frames a second.
    EXPECT_GE(slowestFps, 28.0);
    EXPECT_LE(fastestFps, 34.0);
    // The peak covers second 21 onwards, so the difference is negative, and passes, if memory
    // shrinks after settling.
    EXPECT_LE(highestKiB - settledKiB, 2048) << "resident memory grew";
}

} // namespace
