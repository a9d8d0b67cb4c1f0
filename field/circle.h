#pragma once

constexpr int kCircleCount = 100;
// Half the logical field; its origin is the centre of the window, y upwards.
constexpr double kHalfWidth = 512.0;
constexpr double kHalfHeight = 384.0;

class Circle {
public:
    Circle(float x, float y, float radius, float vx, float vy, int index, Circle** peers);

    // One step of drift, the wrap at the border it moves towards, and the centre point.
    void advance();

    // The chords of this circle with every other one.
    void drawIntersections() const;

    // The common chord of a and b as seen from a, drawn if the outlines cross.
    static void drawChord(const Circle& a, const Circle& b);

    static float distance(float x1, float y1, float x2, float y2);

    float x;
    float y;
    const float radius;
    const float radiusSquared;
    const float vx;
    const float vy;
    const int index;
    Circle** const peers;
};

extern Circle* circles[kCircleCount];

// Fills circles from the random source; ends the process with status 1 if memory runs out.
void populateCircles();
