#include "circle.h"
#include "exact_arithmetic.h"

#include "random_source.h"

#include <GL/gl.h>

#include <cstdlib>
#include <new>

Circle* circles[kCircleCount];

Circle::Circle(float x, float y, float radius, float vx, float vy, int index, Circle** peers)
    : x(x), y(y), radius(radius), radiusSquared(radius * radius), vx(vx), vy(vy), index(index),
      peers(peers)
{
}

void Circle::advance()
{
    x += vx;
    y += vy;

    // Only the border the circle moves towards is tested, and only once the whole
    // disc is past it; it comes back just outside the opposite border.
    if (vx > 0) {
        if (x > kHalfWidth + radius)
            x = static_cast<float>(-kHalfWidth - radius);
    } else if (x < -kHalfWidth - radius) {
        x = static_cast<float>(kHalfWidth + radius);
    }
    if (vy < 0) {
        if (y < -kHalfHeight - radius)
            y = static_cast<float>(kHalfHeight + radius);
    } else if (y > kHalfHeight + radius) {
        y = static_cast<float>(-kHalfHeight - radius);
    }

    glColor3f(0, 0, 0);
    glBegin(GL_POINTS);
    glVertex2f(x, y);
    glEnd();
}

void populateCircles()
{
    for (int i = 0; i < kCircleCount; ++i) {
        // The order of the draws decides the layout.
        const float u1 = randomUnit();
        const float u2 = randomUnit();
        const float u3 = randomUnit();
        const float u4 = randomUnit();
        const float u5 = randomUnit();
        const float vy = static_cast<float>(u1 * 0.25);
        const float vx = static_cast<float>(u2 * 0.25);
        const float radius = static_cast<float>((u3 + 1.0) * 60.0);
        const float y = static_cast<float>(u4 * kHalfHeight);
        const float x = static_cast<float>(u5 * kHalfWidth);

        // Never run with an incomplete field: leave silently instead.
        circles[i] = new (std::nothrow) Circle(x, y, radius, vx, vy, i, circles);
        if (circles[i] == nullptr)
            std::exit(1);
    }
}
