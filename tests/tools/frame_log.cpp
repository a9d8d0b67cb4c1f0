// Prints every GL and GLUT call of start-up and of the first frames (tick,
// then display), one per line, with every float in a form that tells any two
// floats apart: the drawing's golden record, the same for every compiler and
// every flag.

#include "gl_recorder.h"
#include "scene.h"

#include <cstdio>
#include <cstdlib>

static void printRecorded(const char* heading, int number)
{
    std::printf("%s %d\n", heading, number);
    for (const std::string& line : recordedCalls)
        std::printf("%s\n", line.c_str());
    recordedCalls.clear();
}

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    initScene();
    printRecorded("start-up", 0);
    for (int frame = 1; frame <= frames; ++frame) {
        onTimer(1);
        onDisplay();
        printRecorded("frame", frame);
    }
}
