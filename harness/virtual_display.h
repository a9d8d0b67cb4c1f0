#pragma once

// What the display tests need to run the real program the way a person does:
// a virtual X display of its own, the program on it, and its screen read back.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

using namespace std::chrono_literals;

// A child process whose stdout and stderr go together into a file of its own.
class Process {
public:
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit status, 128 + the signal if one ended it, or nothing if it
    // still runs after the timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    std::string output() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string outputPath_;
};

// Where a window is on the screen, and its size; -1 and 0 where unknown.
struct Geometry {
    int width = 0, height = 0, x = -1, y = -1;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t* at(int x, int y) const { return &rgb[3 * (static_cast<std::size_t>(y) * width + x)]; }
};

// Reads any image file ImageMagick can read.
Image readImage(const std::string& path);

// An Xvfb server on a free display number, stopped when this goes.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }
    void stop();

    // Runs a shell command against this display and returns what it printed.
    std::string run(const std::string& command) const;
    // The id of the one top-level window with this exact title, once it is
    // mapped; empty if none shows up in time.
    std::string waitForWindow(const std::string& title, std::chrono::milliseconds timeout = 10s) const;
    Image screenshot(const std::string& window = "root") const;
    // The screen with the program held still while it is read, so that no
    // frame is caught half drawn.
    Image stillScreenshot(pid_t program, const std::string& window = "root") const;
    // Whether the screen shows a white pixel (the drawing's first frame; a
    // window is black until then) before the timeout runs out: under
    // emulation, or on a loaded machine, it can come long after the window.
    bool waitForFirstFrame(std::chrono::seconds timeout) const;
    Geometry geometry(const std::string& window) const;
    // Its geometry once it is WIDTH x HEIGHT, or as it is when the timeout runs out.
    Geometry geometryOnceSized(const std::string& window, int width, int height,
                               std::chrono::milliseconds timeout = 10s) const;

private:
    pid_t server_ = -1;
    std::string name_;
};

// This process's environment less DISPLAY, as on a machine with no display.
std::vector<std::string> environmentWithoutDisplay();

// The program on a display, with the environment a test adds.
std::vector<std::string> environmentFor(const VirtualDisplay& display, std::vector<std::string> extra = {});
