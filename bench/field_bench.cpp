// The drawing's own work per frame, with GL calls going to a null sink.

#include "gl_recorder.h"
#include "layout_reset.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cmath>

namespace {

void startUpLayout()
{
    recording = false;
    repopulateFromStart();
}

// One tick's chord pass: 9,900 pair tests over the start-up layout.
void chordPass(benchmark::State& state)
{
    startUpLayout();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the loop only counts
        for (Circle* circle : circles)
            circle->drawIntersections();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCircleCount * (kCircleCount - 1));
}
BENCHMARK(chordPass)->Unit(benchmark::kMicrosecond);

// The yardstick: the same chord arithmetic written plainly, all in float,
// with no care for where it rounds and no shortcut for far-apart pairs.
void plainChord(const Circle& a, const Circle& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (a.radius + b.radius < d || d < std::fabs(a.radius - b.radius))
        return;
    const float p = (a.radiusSquared - b.radiusSquared + d * d) / (2 * d);
    const float h = std::sqrt(a.radiusSquared - p * p);
    const float ex = (b.x - a.x) / d, ey = (b.y - a.y) / d;
    const float mx = a.x + p * ex, my = a.y + p * ey;
    const float x1 = mx + h * ey, y1 = my - h * ex, x2 = mx - h * ey, y2 = my + h * ex;
    const float grey = 1 - std::hypot(x1 - x2, y1 - y2) * 2 / 255;
    glColor4f(grey, grey, grey, 1);
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
}

void plainChordPass(benchmark::State& state)
{
    startUpLayout();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the loop only counts
        for (int i = 0; i < kCircleCount; ++i)
            for (int j = 0; j < kCircleCount; ++j)
                if (i != j)
                    plainChord(*circles[i], *circles[j]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(plainChordPass)->Unit(benchmark::kMicrosecond);

// One display's step of the 100 circles.
void step(benchmark::State& state)
{
    startUpLayout();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the loop only counts
        for (Circle* circle : circles)
            circle->advance();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(step)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
