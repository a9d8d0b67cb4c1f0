#pragma once

// What a look at a shown frame must find, checked against the field code's
// own idea of where every circle stands.

#include "virtual_display.h"

#include <string>

struct CentreMatch {
    int step = -1;   // the number of steps whose centres the picture shows, -1 if none fits
    int visible = 0; // centres inside the window at that step
    int black = 0;   // of those, how many sit on a black pixel
};

// Tries every step count up to maxSteps; the field is stretched over the image.
CentreMatch matchCentres(const Image& image, int maxSteps);

// Empty when the picture is a white field of greys holding the 100 centres
// after some step and the chords of the tick before it, antialiased, the
// longer ones darker; otherwise what is wrong.
std::string pictureProblems(const Image& image, int maxSteps = 4000);
