// GLUT as the drawing calls it, in a web page. The window is the page's
// canvas, which fills the browser window (the page's own full screen: the
// browser's F11 makes it the whole screen). GLUT's main loop is the browser's
// event loop: every callback runs from a timeout of its own, never inside a
// browser event handler, so that the unwinding of exit() in one ends in the
// runtime, which expects it, and not in the console as an error. A redisplay
// posted by a callback is drawn right after it, in the same turn, as freeglut
// draws it in the same pass of its loop. Out of sight the drawing rests: its
// timers stop and start again when it is back, each with the time it had
// left, so that the frames that follow are the ones that would have followed.

#include "canvas.h"

#include <GL/glut.h>

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

void (*displayCallback)() = nullptr;
void (*reshapeCallback)(int, int) = nullptr;
void (*keyboardCallback)(unsigned char, int, int) = nullptr;
void (*mouseCallback)(int, int, int, int) = nullptr;

int windowWidth = 0, windowHeight = 0;
int pointerX = 0, pointerY = 0;
bool redisplayPosted = false;
bool outOfSight = false;

// Work due on the loop, kept until it runs so that the end can cancel it and
// a hidden page can stop it.
struct Scheduled {
    std::function<void()> work;
    double dueMs = 0;  // on emscripten_get_now()'s clock
    double leftMs = 0; // while out of sight
    int timeout = 0;
};
std::vector<Scheduled*> scheduled;

void displayIfPosted()
{
    if (redisplayPosted && displayCallback) {
        redisplayPosted = false;
        displayCallback();
    }
}

void runScheduled(void* data)
{
    auto* item = static_cast<Scheduled*>(data);
    scheduled.erase(std::find(scheduled.begin(), scheduled.end(), item));
    const std::function<void()> work = std::move(item->work);
    delete item;
    work();
    displayIfPosted();
}

void start(Scheduled* item, double delayMs)
{
    item->dueMs = emscripten_get_now() + delayMs;
    item->timeout = emscripten_set_timeout(runScheduled, delayMs, item);
}

void schedule(double delayMs, std::function<void()> work)
{
    auto* item = new Scheduled{std::move(work)};
    scheduled.push_back(item);
    if (outOfSight)
        item->leftMs = delayMs;
    else
        start(item, delayMs);
}

// The window takes the browser window's size; freeglut redisplays after a reshape.
void reshapeWindow()
{
    canvas::fitToWindow(windowWidth, windowHeight);
    if (reshapeCallback)
        reshapeCallback(windowWidth, windowHeight);
    redisplayPosted = true;
}

// The character GLUT's keyboard callback would get, or 0 for keys it leaves to
// the special callback (arrows, function keys) and for the browser's own
// shortcuts (with Ctrl, Alt or Meta).
unsigned char characterOf(const EmscriptenKeyboardEvent& event)
{
    if (event.ctrlKey || event.altKey || event.metaKey)
        return 0;
    if (std::strlen(event.key) == 1 && static_cast<unsigned char>(event.key[0]) < 0x80)
        return static_cast<unsigned char>(event.key[0]);
    static const struct {
        const char* name;
        unsigned char character;
    } kNamed[] = {{"Escape", 27}, {"Enter", 13}, {"Backspace", 8}, {"Tab", 9}, {"Delete", 127}};
    for (const auto& named : kNamed)
        if (std::strcmp(event.key, named.name) == 0)
            return named.character;
    return 0;
}

// Every handler returns false: the browser keeps its own keys and clicks.
EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*)
{
    const unsigned char character = characterOf(*event);
    if (character && keyboardCallback)
        schedule(0, [character] { keyboardCallback(character, pointerX, pointerY); });
    return EM_FALSE;
}

EM_BOOL onMouseEvent(int type, const EmscriptenMouseEvent* event, void*)
{
    const double ratio = emscripten_get_device_pixel_ratio();
    pointerX = static_cast<int>(event->targetX * ratio);
    pointerY = static_cast<int>(event->targetY * ratio);
    const int button = event->button; // 0, 1, 2: GLUT's left, middle and right
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && button <= GLUT_RIGHT_BUTTON && mouseCallback) {
        const int state = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? GLUT_DOWN : GLUT_UP;
        schedule(0, [button, state, x = pointerX, y = pointerY] { mouseCallback(button, state, x, y); });
    }
    return EM_FALSE;
}

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    if (static_cast<bool>(event->hidden) == outOfSight)
        return EM_FALSE;
    outOfSight = event->hidden;
    const double now = emscripten_get_now();
    for (Scheduled* item : scheduled) {
        if (outOfSight) {
            emscripten_clear_timeout(item->timeout);
            item->leftMs = std::max(0.0, item->dueMs - now);
        } else {
            start(item, item->leftMs);
        }
    }
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*)
{
    schedule(0, reshapeWindow);
    return EM_FALSE;
}

// No tick, frame or event after the program's end.
void endDrawing()
{
    for (Scheduled* item : scheduled) {
        emscripten_clear_timeout(item->timeout);
        delete item;
    }
    scheduled.clear();
    emscripten_html5_remove_all_event_listeners();
    canvas::showEnded();
}

} // namespace

// The program ends only through exit(). The page's link sends the program's
// calls of it here first (-Wl,--wrap=exit), so that the drawing stops before
// the runtime's own exit, which leaves the browser's timers running. The
// linker's --wrap names them, reserved as they are.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" [[noreturn]] void __real_exit(int status);
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" [[noreturn]] void __wrap_exit(int status)
{
    endDrawing();
    __real_exit(status);
}

// The page is always double-buffered RGB, and its window always the browser's.
void glutInit(int*, char**) {}
void glutInitDisplayMode(unsigned int) {}
void glutInitWindowSize(int, int) {}
void glutInitWindowPosition(int, int) {}
void glutFullScreen() {}

int glutCreateWindow(const char* title)
{
    canvas::create(title);
    canvas::fitToWindow(windowWidth, windowHeight);
    const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(kWindow, nullptr, EM_FALSE, onKeyDown);
    emscripten_set_resize_callback(kWindow, nullptr, EM_FALSE, onResize);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
    EmscriptenVisibilityChangeEvent visibility{};
    emscripten_get_visibility_status(&visibility);
    outOfSight = visibility.hidden;
    return 1;
}

void glutDisplayFunc(void (*callback)()) { displayCallback = callback; }
void glutReshapeFunc(void (*callback)(int, int)) { reshapeCallback = callback; }
void glutKeyboardFunc(void (*callback)(unsigned char, int, int)) { keyboardCallback = callback; }
// The canvas hears the mouse only for a program that asks for it.
void glutMouseFunc(void (*callback)(int, int, int, int))
{
    mouseCallback = callback;
    if (!callback)
        return;
    emscripten_set_mousedown_callback(canvas::kSelector, nullptr, EM_FALSE, onMouseEvent);
    emscripten_set_mouseup_callback(canvas::kSelector, nullptr, EM_FALSE, onMouseEvent);
    emscripten_set_mousemove_callback(canvas::kSelector, nullptr, EM_FALSE, onMouseEvent);
}

void glutTimerFunc(unsigned int delayMs, void (*callback)(int), int value)
{
    schedule(delayMs, [callback, value] { callback(value); });
}

void glutPostRedisplay() { redisplayPosted = true; }
void glutSwapBuffers() { canvas::swap(); }

// The window shows (a reshape and its display), then the browser's loop runs
// everything: this returns to it for good, as freeglut's loop never returns.
void glutMainLoop()
{
    reshapeWindow();
    displayIfPosted();
    emscripten_exit_with_live_runtime();
}
