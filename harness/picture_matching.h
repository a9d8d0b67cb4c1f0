#pragma once

// What a look at a shown frame must find, checked against the field code's
// own idea of where every circle stands.

#include "virtual_display.h"

#include <cstddef>
#include <string>

struct CentreMatch {
    int step = -1;   // the number of steps whose centres the picture shows, -1 if none fits
    int visible = 0; // centres inside the window at that step
    int black = 0;   // of those, how many sit on a black pixel
};

// Tries every step count up to maxSteps; the field is stretched over the image.
CentreMatch matchCentres(const Image& image, int maxSteps);

// What a look at a shown frame measures.
struct PictureMeasures {
    std::size_t pixels = 0, white = 0, coloured = 0; // coloured: not grey
    CentreMatch match;
    std::size_t sampled = 0, marked = 0;      // samples along chords dark enough to show, and those not white
    std::size_t blackSampled = 0, shaded = 0; // samples along black chords, and those partly covered
    std::size_t longCount = 0, shortCount = 0; // samples along long (grey below 0.3) and short (0.6 to 0.85) chords
    double longDarkness = 0, shortDarkness = 0; // their mean darkness, 0 to 255
};

PictureMeasures measurePicture(const Image& image, int maxSteps = 4000);

// Empty when the measures are those of a white field of greys holding the
// 100 centres after some step and the chords of the tick before it,
// antialiased, the longer ones darker; otherwise what is wrong.
std::string problemsOf(const PictureMeasures& measures);

inline std::string pictureProblems(const Image& image, int maxSteps = 4000)
{
    return problemsOf(measurePicture(image, maxSteps));
}
