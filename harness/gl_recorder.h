#pragma once

// A stand-in for the GL, GLU and GLUT functions the program calls, linked in
// place of the real libraries. Each call becomes one line of text, floats with
// nine significant digits (enough to tell any two floats apart), so tests and
// the golden frames compare every argument bit for bit.

#include <cstdio>
#include <string>
#include <vector>

extern std::vector<std::string> recordedCalls;
// Off, the stand-in is a null sink: for benchmarks and for stepping the field
// without a record.
extern bool recording;

// What the program handed to GLUT's registration calls.
struct GlutRegistrations {
    void (*display)() = nullptr;
    void (*reshape)(int, int) = nullptr;
    void (*keyboard)(unsigned char, int, int) = nullptr;
    void (*mouse)(int, int, int, int) = nullptr;
    void (*timer)(int) = nullptr;
};
extern GlutRegistrations registered;

void clearRecording();

inline std::string formatArgument(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}
inline std::string formatArgument(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}
inline std::string formatArgument(int v) { return std::to_string(v); }
inline std::string formatArgument(unsigned v) { return std::to_string(v); }
inline std::string formatArgument(const char* v) { return '"' + std::string(v) + '"'; }
inline std::string formatArgument(const void* v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", v);
    return text;
}

// The line a call records, e.g. call("glVertex2f", 3.0f, -4.0f) is "glVertex2f(3, -4)".
template <typename... Args>
std::string call(const char* name, Args... args)
{
    std::string line = std::string(name) + '(';
    ((line += formatArgument(args) + ", "), ...);
    if constexpr (sizeof...(args) > 0)
        line.resize(line.size() - 2);
    return line + ')';
}
