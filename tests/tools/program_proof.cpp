// program_proof [--allow PATTERN]... -- COMMAND [ARG]...
// Runs a build of the drawing that the display tests cannot start themselves
// (another architecture's under qemu-user, the Windows one under Wine, an
// installed package's) on a virtual display of its own, and checks it the way
// the display tests check the native one: one full-screen window titled
// "Quillmere", a picture with every centre where the field puts it, 'x' and
// the mouse ignored, 'q' ending it with status 0, and nothing printed but
// lines that match an allowed pattern (an ECMAScript regular expression for
// the whole line: what an emulator or Wine makes a library say).

#include "picture_matching.h"
#include "virtual_display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <regex>
#include <sstream>
#include <thread>

namespace {

// Not the program's own initial 1024x768, so that only a full-screen window
// covers it.
constexpr int kWidth = 1920, kHeight = 1080;

int passed = 0, failed = 0;

void check(bool ok, const std::string& what, const std::string& detail = "")
{
    ++(ok ? passed : failed);
    std::printf("%s: %s%s\n", ok ? "ok" : "FAIL", what.c_str(), ok || detail.empty() ? "" : (" (" + detail + ")").c_str());
    std::fflush(stdout);
}

std::vector<std::string> unexpectedLines(const std::string& output, const std::vector<std::regex>& allowed)
{
    std::vector<std::string> unexpected;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto matches = [&line](const std::regex& pattern) { return std::regex_match(line, pattern); };
        if (!line.empty() && std::none_of(allowed.begin(), allowed.end(), matches))
            unexpected.push_back(line);
    }
    return unexpected;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::regex> allowed;
    std::vector<std::string> command;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--allow") != 0 || i + 1 == argc) {
            std::fprintf(stderr, "program_proof: %s is not an option\n", argv[i]);
            return 2;
        }
        try {
            allowed.emplace_back(argv[++i]);
        } catch (const std::regex_error&) {
            std::fprintf(stderr, "program_proof: --allow %s is not a pattern\n", argv[i]);
            return 2;
        }
    }
    command.assign(argv + std::min(i + 1, argc), argv + argc);
    if (i == argc || command.empty()) {
        std::fprintf(stderr, "usage: program_proof [--allow PATTERN]... -- COMMAND [ARG]...\n");
        return 2;
    }

    VirtualDisplay display(kWidth, kHeight);
    Process program(command, environmentFor(display));
    // Emulation and Wine's first start are slow; a build that has ended will
    // show no window, so the wait ends with it.
    std::string window;
    const auto deadline = std::chrono::steady_clock::now() + 180s;
    while (window.empty() && program.running() && std::chrono::steady_clock::now() < deadline)
        window = display.waitForWindow("Quillmere", 1s);
    check(!window.empty(), "a window titled \"Quillmere\" shows", program.output());
    if (window.empty()) {
        std::printf("%d passed, %d failed\n", passed, failed);
        return 1;
    }
    const std::string titled = display.run("xdotool search --name '^Quillmere$'");
    check(std::count(titled.begin(), titled.end(), '\n') == 1, "it is the only one", titled);

    check(display.waitForFirstFrame(120s), "it draws a first frame");
    std::this_thread::sleep_for(3s);
    const Geometry g = display.geometryOnceSized(window, kWidth, kHeight);
    check(g.x == 0 && g.y == 0 && g.width == kWidth && g.height == kHeight, "it covers the whole screen",
          std::to_string(g.width) + "x" + std::to_string(g.height) + " at " + std::to_string(g.x) + "," +
              std::to_string(g.y));

    const Image first = display.stillScreenshot(program.pid());
    const auto firstTaken = std::chrono::steady_clock::now();
    const std::string problems = pictureProblems(first);
    check(problems.empty(), "the picture shows the field's centres and antialiased chords", problems);

    display.run("xdotool key x Left Right Up Down space Return");
    display.run("xdotool mousemove 300 200 click 1 click 2 click 3 click 4 click 5");
    std::this_thread::sleep_for(2s);
    check(program.running() && display.waitForWindow("Quillmere", 1s) == window, "'x', other keys and the mouse change nothing");

    // The step each frame shows tells how many frames were drawn in between.
    const Image second = display.stillScreenshot(program.pid());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - firstTaken).count();
    const CentreMatch early = matchCentres(first, 4000), late = matchCentres(second, 4000);
    check(late.step > early.step, "it goes on drawing");
    if (late.step > early.step)
        std::printf("frames: %d in %.1f s, %.1f frames/s\n", late.step - early.step, seconds,
                    (late.step - early.step) / seconds);

    display.run("xdotool key q");
    const std::optional<int> status = program.waitForExit(30s);
    check(status == std::optional<int>(0), "'q' ends it with status 0",
          status ? "status " + std::to_string(*status) : "still running");

    const std::vector<std::string> unexpected = unexpectedLines(program.output(), allowed);
    check(unexpected.empty(), "it prints nothing", unexpected.empty() ? "" : unexpected.front());

    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
