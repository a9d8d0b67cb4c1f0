#pragma once

// While one of these lives, the code under test must not end the process: an
// exit then ends the test with a status of its own, which ctest counts as a
// failure, whatever status the code gave (an exit(0) would otherwise pass).
// It works where death tests cannot run (WebAssembly), through the handlers
// that exit runs.

#include <cstdio>
#include <cstdlib>

class ExitIsAFault {
public:
    static constexpr int kStatus = 86;

    ExitIsAFault()
    {
        static const bool registered = std::atexit(endAsAFault) == 0;
        (void)registered;
        armed() = true;
    }
    ~ExitIsAFault() { armed() = false; }
    ExitIsAFault(const ExitIsAFault&) = delete;
    ExitIsAFault& operator=(const ExitIsAFault&) = delete;

private:
    static bool& armed()
    {
        static bool flag = false;
        return flag;
    }
    static void endAsAFault()
    {
        if (!armed())
            return;
        std::fputs("FAIL: the code under test ended the process\n", stderr);
        std::fflush(nullptr);
        std::_Exit(kStatus);
    }
};
