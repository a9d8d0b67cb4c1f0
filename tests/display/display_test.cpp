// The real program with the real freeglut and Mesa's software GL, on a
// virtual display of each test's own, driven and read the way a person would.

#include "picture_matching.h"
#include "virtual_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <algorithm>
#include <thread>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kProgram = QUILLMERE_BINARY;

// The program running on a screen of its own, its window shown.
struct Drawing {
    int width, height;
    VirtualDisplay display;
    Process program;
    std::string window;

    Drawing(int screenWidth, int screenHeight, std::vector<std::string> environment = {})
        : width(screenWidth), height(screenHeight), display(width, height),
          program({kProgram}, environmentFor(display, std::move(environment))),
          window(display.waitForWindow("Quillmere"))
    {
    }

    // The frame on screen, with the program held still while it is read.
    Image stillFrame(const std::string& which = "root") { return display.stillScreenshot(program.pid(), which); }

    // Whether the window showed and drew a first frame; if it did, the
    // drawing is left to settle. freeglut maps the window at its first size
    // and makes it full screen in its loop's first pass, which on a loaded
    // machine comes later, as does the first frame.
    bool shown(std::chrono::milliseconds settle)
    {
        if (window.empty())
            return false;
        display.geometryOnceSized(window, width, height);
        if (!display.waitForFirstFrame(60s))
            return false;
        std::this_thread::sleep_for(settle);
        return true;
    }

    // What a failing test needs to know when the window did not show.
    std::string diagnosis()
    {
        return "program " + std::string(program.running() ? "running" : "ended") + ", said '" + program.output() +
               "', windows: " + display.run("xdotool search --name Quillmere");
    }

    int quitWith(const std::string& key)
    {
        display.run("xdotool key " + key);
        return program.waitForExit(5s).value_or(-1);
    }
};

TEST(Display, OneFullScreenWindowTitledQuillmereOnEveryScreenShape)
{
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 1024}, std::pair{800, 800}}) {
        Drawing drawing(width, height);
        ASSERT_TRUE(drawing.shown(500ms)) << width << "x" << height << ": " << drawing.diagnosis();
        const Geometry g = drawing.display.geometry(drawing.window);
        EXPECT_EQ(g.x, 0);
        EXPECT_EQ(g.y, 0);
        EXPECT_EQ(g.width, width);
        EXPECT_EQ(g.height, height);
        const std::string titled = drawing.display.run("xdotool search --name Quillmere");
        EXPECT_EQ(std::count(titled.begin(), titled.end(), '\n'), 1) << titled;
        EXPECT_EQ(drawing.quitWith("q"), 0);
        EXPECT_EQ(drawing.program.output(), "");
    }
}

TEST(Display, PictureShowsTheCentresWhereTheFieldPutsThemStretchedOverTheScreen)
{
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 1024}}) {
        Drawing drawing(width, height);
        ASSERT_TRUE(drawing.shown(2s)) << drawing.diagnosis();
        const Image frame = drawing.stillFrame();
        EXPECT_EQ(pictureProblems(frame), "") << width << "x" << height;
        EXPECT_EQ(drawing.quitWith("q"), 0);
    }
}

// On a screen larger than the window's first size, so that it is full
// screen before it is resized: freeglut makes it so in its loop's first
// pass, which on a loaded machine would otherwise undo the resize.
TEST(Display, ResizedWindowShowsTheWholeFieldAgain)
{
    Drawing drawing(1280, 1024);
    ASSERT_TRUE(drawing.shown(500ms)) << drawing.diagnosis();
    drawing.display.run("xdotool windowsize " + drawing.window + " 640 360");
    const Geometry g = drawing.display.geometryOnceSized(drawing.window, 640, 360);
    ASSERT_EQ(g.width, 640);
    ASSERT_EQ(g.height, 360);
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(pictureProblems(drawing.stillFrame(drawing.window)), "");
}

TEST(Display, OtherKeysAndEveryMouseButtonChangeNothing)
{
    Drawing drawing(1024, 768);
    ASSERT_TRUE(drawing.shown(500ms)) << drawing.diagnosis();
    drawing.display.run("xdotool key x Left Right Up Down F1 space Return");
    drawing.display.run("xdotool click 1 click 2 click 3 click 4 click 5");
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(drawing.program.running());
    EXPECT_EQ(drawing.window, drawing.display.waitForWindow("Quillmere", 1s));
    // Still drawing the same field, and still moving.
    const Image before = drawing.stillFrame();
    std::this_thread::sleep_for(300ms);
    const Image after = drawing.stillFrame();
    EXPECT_EQ(pictureProblems(after), "");
    EXPECT_NE(before.rgb, after.rgb);
    EXPECT_EQ(drawing.quitWith("Escape"), 0);
    EXPECT_EQ(drawing.program.output(), "");
}

TEST(Display, QuitKeysEndTheProgramWithStatusZeroAndPrintNothing)
{
    for (const char* key : {"q", "Q", "Escape"}) {
        Drawing drawing(1024, 768);
        ASSERT_TRUE(drawing.shown(1s)) << drawing.diagnosis();
        EXPECT_EQ(drawing.quitWith(key), 0) << key;
        EXPECT_EQ(drawing.program.output(), "") << key;
    }
}

TEST(Display, OutOfMemoryForACircleEndsWithStatusOneBeforeAnyFrame)
{
    VirtualDisplay display(1024, 768);
    const std::string swaps = "/tmp/quillmere-swaps-" + std::to_string(getpid());
    Process program({kProgram}, environmentFor(display, {"LD_PRELOAD=" FAIL_OWN_ALLOCATIONS " " SWAP_CLOCK,
                                                         "SWAP_CLOCK_LOG=" + swaps}));
    EXPECT_EQ(program.waitForExit(5s), std::optional<int>(1));
    EXPECT_EQ(program.output(), "");
    // freeglut maps the window as it creates it, before the field is filled,
    // so a window does show for a moment; nothing may be drawn in it.
    EXPECT_FALSE(std::ifstream(swaps).good()) << "a frame was swapped in";
    std::remove(swaps.c_str());
}

TEST(Display, LosingTheDisplayEndsTheProgramInsteadOfHanging)
{
    Drawing drawing(1024, 768);
    ASSERT_TRUE(drawing.shown(500ms)) << drawing.diagnosis();
    drawing.display.stop();
    const std::optional<int> status = drawing.program.waitForExit(5s);
    ASSERT_TRUE(status.has_value()) << "still running 5 s after the display went away";
    EXPECT_NE(status, std::optional<int>{0});
}

TEST(Display, NoDisplayToOpenEndsAtOnceWithGlutsOwnMessage)
{
    Process program({kProgram}, {"DISPLAY=:65000"});
    const std::optional<int> status = program.waitForExit(3s);
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status, std::optional<int>{0});
    EXPECT_EQ(program.output(), "freeglut (" + kProgram + "): failed to open display ':65000'\n");
}

// GLUT's own option: the window opens on the display named, not on $DISPLAY's.
TEST(Display, DisplayOptionOpensTheWindowOnThatDisplayAlone)
{
    VirtualDisplay named(1024, 768), inEnvironment(800, 600);
    Process program({kProgram, "-display", named.name()}, environmentFor(inEnvironment));
    const std::string window = named.waitForWindow("Quillmere");
    ASSERT_FALSE(window.empty()) << "no window on " << named.name() << ": " << program.output();
    EXPECT_EQ(inEnvironment.run("xdotool search --name Quillmere"), "") << "a window on $DISPLAY too";
    EXPECT_EQ(named.geometry(window).width, 1024);
    named.run("xdotool key q");
    EXPECT_EQ(program.waitForExit(5s), std::optional<int>(0));
    EXPECT_EQ(program.output(), "");
}

TEST(Display, RunWithoutADisplaySavesAScreenshotOfTheDrawing)
{
    Process run({"/bin/sh", "-c", "cd '" SOURCE_DIR "' && ./run"}, environmentWithoutDisplay());
    ASSERT_EQ(run.waitForExit(240s), std::optional<int>(0)) << run.output();
    std::smatch m;
    const std::string output = run.output();
    ASSERT_TRUE(std::regex_search(output, m, std::regex("Screenshot: (\\S+\\.png)"))) << output;
    EXPECT_EQ(pictureProblems(readImage(m[1])), "");
}

// A first frame that comes late, as on a loaded machine, is still what
// ./run's screenshot holds.
TEST(Display, TheScreenshotWaitsForALateFirstFrame)
{
    const std::string late = "/tmp/quillmere-late-" + std::to_string(getpid()), picture = late + ".png";
    std::ofstream(late) << "#!/bin/sh\nsleep 5\nexec '" << kProgram << "'\n";
    chmod(late.c_str(), 0755);
    Process shot({SOURCE_DIR "/scripts/screenshot", late, picture}, environmentWithoutDisplay());
    ASSERT_EQ(shot.waitForExit(90s), std::optional<int>(0)) << shot.output();
    EXPECT_EQ(pictureProblems(readImage(picture)), "");
    std::remove(late.c_str());
    std::remove(picture.c_str());
}

// With no DISPLAY, what follows ./run still reaches the program.
TEST(Display, RunHandsItsArgumentsToTheProgramEvenWithoutDISPLAY)
{
    VirtualDisplay display(1024, 768);
    Process run({"/bin/sh", "-c", "cd '" SOURCE_DIR "' && exec ./run -display " + display.name()},
                environmentWithoutDisplay());
    // It may build first; a ./run that has ended will show nothing more.
    std::string window;
    for (const auto until = std::chrono::steady_clock::now() + 240s;
         window.empty() && run.running() && std::chrono::steady_clock::now() < until;)
        window = display.waitForWindow("Quillmere", 1s);
    ASSERT_FALSE(window.empty()) << run.output();
    display.run("xdotool key q");
    EXPECT_EQ(run.waitForExit(5s), std::optional<int>(0)) << run.output();
}

} // namespace
