#pragma once

#include "circle.h"
#include "random_source.h"

// Frees the circles a test or benchmark made, leaving the array empty.
inline void releaseCircles()
{
    for (Circle*& circle : circles) {
        delete circle;
        circle = nullptr;
    }
}

// The circles as start-up makes them, from a fresh random source.
inline void repopulateFromStart()
{
    releaseCircles();
    randomState = 1;
    populateCircles();
}
