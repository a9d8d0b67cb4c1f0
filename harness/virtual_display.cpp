/*
 * Runs programs as child processes, gives them an X server of their own to draw on and reads back
 * what they show. A Process sends its child's output to a temporary file and keeps the exit status
 * once the child is reaped. A VirtualDisplay starts the server, learns its number through a pipe
 * and questions it with command-line tools, whose text or pixels come back through capture. The
 * display must be constructed before environmentFor can build a program's environment, since its
 * name is known only then.
 */
#include "virtual_display.h"

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// mkstemp creates the file as it picks the name, so the name stays taken after the close; removing
// it is up to the caller.
std::string makeTempFile(const char* stem)
{
    std::string path = std::string("/tmp/") + stem + "-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    close(fd);
    return path;
}

// The result points into the strings themselves, so they must outlive it unchanged. The closing
// null is how exec finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    result.reserve(strings.size() + 1);
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// An exit with 3 gives 3; death by SIGKILL, signal 9, gives 137, as a shell reports it.
int decodeStatus(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
    : outputPath_(makeTempFile("quillmere-output"))
{
    std::vector<std::string> args = argv, env = environment;
    // Built before the fork, so the child need not allocate: another thread may have held the
    // allocator's lock at that moment, and the child's copy would never be released.
    std::vector<char*> argp = pointers(args), envp = pointers(env);
    pid_ = fork();
    if (pid_ < 0) {
        // A constructor that throws gets no destructor call, so the file has to go here.
        unlink(outputPath_.c_str());
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        const int out = open(outputPath_.c_str(), O_WRONLY | O_TRUNC);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || in < 0)
            _exit(127); // never the test's own output in place of the program's
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        // Returns only on failure, which waitForExit then reports as 127. The program sees exactly
        // the given environment, but is looked up in this process's own PATH.
        execvpe(argp[0], argp.data(), envp.data());
        _exit(127);
    }
}

// The running() test also reaps a child that has already ended, so the kill cannot reach a
// stranger that was given the same pid.
Process::~Process()
{
    if (running()) {
        kill(pid_, SIGKILL);
        waitForExit(5s);
    }
    unlink(outputPath_.c_str());
}

bool Process::running()
{
    return !waitForExit(0ms).has_value();
}

// The status is stored because waitpid hands it out only once; later calls return the stored
// value. The child is polled before the clock is read, so a timeout of 0 still makes one check.
// Empty means it was still running at the deadline.
std::optional<int> Process::waitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_)
            status_ = decodeStatus(status);
        else if (std::chrono::steady_clock::now() >= deadline)
            break;
        else
            std::this_thread::sleep_for(10ms);
    }
    return status_;
}

// Read afresh on each call: while the program runs, this is what it has written so far, without
// text still in its own buffers.
std::string Process::output() const
{
    std::ifstream file(outputPath_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The command's exit status is dropped, so callers must judge failure by empty or unusable output.
static std::string capture(const std::string& command)
{
    std::string result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.append(buffer, n);
    pclose(pipe);
    return result;
}

Image readImage(const std::string& path)
{
    Image image;
    std::istringstream size(capture("identify -format '%w %h' '" + path + "' 2>/dev/null"));
    size >> image.width >> image.height;
    const std::string pixels = capture("convert '" + path + "' -depth 8 rgb:- 2>/dev/null");
    // Three bytes a pixel: 1024 by 768 must give 2,359,296. The size_t factor comes first so that
    // the product is not computed in int.
    if (image.width <= 0 || pixels.size() != std::size_t{3} * image.width * image.height)
        throw std::runtime_error("cannot read " + path);
    image.rgb.assign(pixels.begin(), pixels.end());
    return image;
}

VirtualDisplay::VirtualDisplay(int width, int height)
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    server_ = fork();
    if (server_ == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        if (null < 0)
            _exit(127);
        dup2(null, STDERR_FILENO);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height);
        execl(QUILLMERE_VIRTUAL_SCREEN, QUILLMERE_VIRTUAL_SCREEN, screen.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // While this copy of the write end stayed open, a server that died early would never bring the
    // read below to end of file.
    close(fds[1]);
    // The server writes the display number it found free, then a newline,
    // once it is ready; closing the pipe before the newline would kill it.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    name_ = ":" + number;

    // On a busy machine the first clients can still be turned away for a
    // moment after that.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::system(("xdpyinfo -display " + name_ + " >/dev/null 2>&1").c_str()) != 0) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("Xvfb on " + name_ + " does not answer");
        std::this_thread::sleep_for(50ms);
    }
}

VirtualDisplay::~VirtualDisplay()
{
    stop();
}

// Waits until the server is gone, then forgets its pid, so the destructor can follow an explicit
// stop without signalling again.
void VirtualDisplay::stop()
{
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        server_ = -1;
    }
}

std::string VirtualDisplay::run(const std::string& command) const
{
    return capture("DISPLAY=" + name_ + " " + command + " 2>/dev/null");
}

std::string VirtualDisplay::waitForWindow(const std::string& title, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        std::string id = run("xdotool search --onlyvisible --name '^" + title + "$'");
        // Accepts a single match only: "12\n" passes, while "12\n34\n" has its first newline too
        // early and the search goes on.
        if (!id.empty() && id.find('\n') == id.size() - 1)
            return id.substr(0, id.size() - 1);
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return "";
}

Image VirtualDisplay::screenshot(const std::string& window) const
{
    // Both files removed however it ends: readImage throws on a capture it cannot read.
    struct Files {
        std::string stem;
        ~Files()
        {
            unlink((stem + ".png").c_str());
            unlink(stem.c_str());
        }
    } files{makeTempFile("quillmere-screen")};
    const std::string path = files.stem + ".png";
    run("import -window " + window + " " + path);
    return readImage(path);
}

// The program is held so that it cannot draw during the capture; the server is a separate process
// and still answers.
Image VirtualDisplay::stillScreenshot(pid_t program, const std::string& window) const
{
    kill(program, SIGSTOP);
    Image image = screenshot(window);
    kill(program, SIGCONT);
    return image;
}

// Takes one pure white pixel as the sign of a frame, so the screen must hold none before the
// program draws.
bool VirtualDisplay::waitForFirstFrame(std::chrono::seconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        const Image image = screenshot();
        for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3)
            if (image.rgb[i] == 255 && image.rgb[i + 1] == 255 && image.rgb[i + 2] == 255)
                return true;
        std::this_thread::sleep_for(500ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

Geometry VirtualDisplay::geometry(const std::string& window) const
{
    const std::string info = run("xwininfo -id " + window);
    // A label that is not found gives the fallback: 0 for a size, -1 for a position.
    const auto number = [&info](const char* label, int unknown) {
        std::smatch m;
        return std::regex_search(info, m, std::regex(std::string(label) + " +(-?\\d+)")) ? std::stoi(m[1]) : unknown;
    };
    return {number("Width:", 0), number("Height:", 0), number("Absolute upper-left X:", -1),
            number("Absolute upper-left Y:", -1)};
}

// A timeout is no error here: the last geometry measured comes back, and the caller has to compare
// it.
Geometry VirtualDisplay::geometryOnceSized(const std::string& window, int width, int height,
                                           std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Geometry g = geometry(window);
    while ((g.width != width || g.height != height) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        g = geometry(window);
    }
    return g;
}

std::vector<std::string> environmentWithoutDisplay()
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        // Matches at the start only, equals sign included, so a longer name that merely contains
        // DISPLAY is kept.
        if (variable.rfind("DISPLAY=", 0) != 0)
            environment.push_back(variable);
    }
    return environment;
}

std::vector<std::string> environmentFor(const VirtualDisplay& display, std::vector<std::string> extra)
{
    std::vector<std::string> environment = environmentWithoutDisplay();
    environment.push_back("DISPLAY=" + display.name());
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}
