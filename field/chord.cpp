#include "circle.h"
#include "exact_arithmetic.h"

#include <GL/gl.h>

#include <cmath>

// Each step of a chord is one double operation rounded by itself, narrowed to
// float only where a float is named, so every end point and grey is the same bit
// for bit on every compiler.

void Circle::drawIntersections() const
{
    for (int i = 0; i < kCircleCount; ++i) {
        if (i != index)
            drawChord(*peers[index], *peers[i]);
    }
}

void Circle::drawChord(const Circle& a, const Circle& b)
{
    // Most pairs lie far apart and are turned away by a quick float test. Its
    // margin is far wider than its own rounding, so it turns away only pairs
    // the exact test below rejects too: no chord changes.
    const float roughReach = a.radius + b.radius;
    const float roughDx = a.x - b.x, roughDy = a.y - b.y;
    constexpr float kSafelyApart = 1.0f + 1.0f / (1 << 16);
    if (roughDx * roughDx + roughDy * roughDy > roughReach * roughReach * kSafelyApart)
        return;

    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double s = dx * dx + dy * dy;
    const float d = static_cast<float>(std::sqrt(s));
    const float sf = static_cast<float>(s);

    const bool apart = static_cast<double>(a.radius) + b.radius < d;
    const bool nested = d < std::fabs(static_cast<double>(a.radius) - b.radius);
    if (apart || nested)
        return;

    // Distance from a's centre to the chord's midpoint, then half the chord.
    const double p = (static_cast<double>(a.radiusSquared) - b.radiusSquared + sf) / (2.0 * d);
    const float pf = static_cast<float>(p);
    const double halfChordSquared = a.radiusSquared - p * p;
    // Equal circles on one centre give 0/0 here, and a bare touch can round below
    // zero; neither has a chord to draw.
    if (!(halfChordSquared >= 0.0))
        return;
    const float h = static_cast<float>(std::sqrt(halfChordSquared));

    const double ex = static_cast<double>(b.x) - a.x;
    const double ey = static_cast<double>(b.y) - a.y;
    const double mx = a.x + pf * ex / d;
    const double my = a.y + pf * ey / d;
    const float x1 = static_cast<float>(mx + h * ey / d);
    const float y1 = static_cast<float>(my - h * ex / d);
    const float x2 = static_cast<float>(mx - h * ey / d);
    const float y2 = static_cast<float>(my + h * ex / d);

    // Longer chords are darker; past 127.5 the grey goes negative and GL clamps it.
    const float length = distance(x1, y1, x2, y2);
    const float grey = static_cast<float>(1.0 - length * 2.0 / 255.0);

    glColor4f(grey, grey, grey, 1.0f);
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
}

float Circle::distance(float x1, float y1, float x2, float y2)
{
    const double dx = static_cast<double>(x1) - x2;
    const double dy = static_cast<double>(y1) - y2;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
