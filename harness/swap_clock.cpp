// Preloaded into a GL program: writes the monotonic time of every buffer swap,
// in nanoseconds, one a line, to the file named by SWAP_CLOCK_LOG.

#include <GL/glx.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    using Swap = void (*)(Display*, GLXDrawable);
    static const Swap realSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static const char* const logPath = std::getenv("SWAP_CLOCK_LOG");
    static FILE* log = logPath ? std::fopen(logPath, "w") : nullptr;

    realSwap(display, drawable);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (log) {
        std::fprintf(log, "%lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
        std::fflush(log);
    }
}
