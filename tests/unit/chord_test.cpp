#include "fresh_field.h"

#include <GL/gl.h>

#include <cmath>

namespace {

using Lines = std::vector<std::string>;

Lines chordCalls(float x1, float y1, float x2, float y2, float grey)
{
    return {
        call("glColor4f", grey, grey, grey, 1.0f),
        call("glBegin", GL_LINES),
        call("glVertex2f", x1, y1),
        call("glVertex2f", x2, y2),
        call("glEnd"),
    };
}

Lines drawnBetween(const Circle& a, const Circle& b)
{
    clearRecording();
    Circle::drawChord(a, b);
    return recordedCalls;
}

struct Disc {
    float x, y, radius;
    Circle make() const { return Circle(x, y, radius, 0, 0, 0, circles); }
};

using Chord = FreshField;

TEST_F(Chord, ExactEndPointsAndGreyFromEachSide)
{
    const struct {
        const char* what;
        Disc a, b;
        Lines fromA, fromB;
    } cases[] = {
        {"crossing", {0, 0, 5}, {6, 0, 5},
         chordCalls(3, -4, 3, 4, static_cast<float>(1.0 - 16.0 / 255.0)),
         chordCalls(3, 4, 3, -4, static_cast<float>(1.0 - 16.0 / 255.0))},
        {"touching from outside", {0, 0, 5}, {10, 0, 5}, chordCalls(5, 0, 5, 0, 1.0f),
         chordCalls(5, 0, 5, 0, 1.0f)},
        // Length 160: the grey goes below zero and is passed on as it is.
        {"longer than 127.5", {0, 0, 100}, {120, 0, 100},
         chordCalls(60, -80, 60, 80, static_cast<float>(1.0 - 320.0 / 255.0)),
         chordCalls(60, 80, 60, -80, static_cast<float>(1.0 - 320.0 / 255.0))},
        {"general", {10.5f, -3.25f, 40}, {50.75f, 20.0f, 30},
         chordCalls(49.928279876708984f, -9.988744735717773f, 24.361927032470703f, 34.27128601074219f,
                    0.5991098880767822f),
         // The same segment reversed, from the other centre: it agrees only up to rounding.
         chordCalls(24.3619289f, 34.271286f, 49.9282799f, -9.98874378f, 0.599109888f)},
        {"far apart", {0, 0, 5}, {11, 0, 5}, {}, {}},
        {"deeply nested", {0, 0, 5}, {1, 0, 2}, {}, {}},
        {"same centre and radius", {3.5f, -2.25f, 5}, {3.5f, -2.25f, 5}, {}, {}},
        // The outlines touch, but the rounded radicand of the half chord is
        // below zero: there is no chord.
        {"touching lost to rounding", {0, 0, 0.37f}, {0.37f + 1.06f, 0, 1.06f}, {}, {}},
        // A chord a hair longer than 127.5, its grey just below zero: carrying
        // intermediates wider than double (x87) moves the grey's last bits.
        {"grey just below zero", {0x1.ddcd8p+8f, 0x1.c9c5p+6f, 0x1.451p+6f}, {0x1.ec0c8p+8f, 0x1.5a38p+7f, 0x1.021ap+6f},
         chordCalls(0x1.13d294p+9f, 0x1.28bfd6p+7f, 0x1.abbeeap+8f, 0x1.64ec1ap+7f, -0x1.0101p-24f),
         chordCalls(0x1.abbeeap+8f, 0x1.64ec1ap+7f, 0x1.13d294p+9f, 0x1.28bfd6p+7f, -0x1.0101p-24f)},
    };
    for (const auto& c : cases) {
        const Circle a = c.a.make();
        const Circle b = c.b.make();
        EXPECT_EQ(drawnBetween(a, b), c.fromA) << c.what;
        EXPECT_EQ(drawnBetween(b, a), c.fromB) << c.what;
    }
}

// Each of the three guards at its edge, on pairs found by walking one radius
// of many random near-touching pairs across the edge a float step at a time,
// in the drawing's own arithmetic, and keeping those where the guard alone
// decides: the quick test's rough sum sits three float steps past the
// uncorrected reach of a pair that is drawn, and a pair one float step apart,
// or one float step nested, has a half chord whose radicand rounds to zero or
// above, so that only the apart or the nested test turns it away. The pair a
// float step across each edge is drawn.
TEST_F(Chord, EachGuardDecidesAtItsOwnEdge)
{
    const struct {
        const char* what;
        Disc a, b;
        bool drawn;
    } edges[] = {
        {"touching, its rough test three steps past the reach", {0x1.2cafp+4f, -0x1.592a2p+7f, 0x1.07649cp+6f},
         {-0x1.c17026p+6f, -0x1.8e2fbp+7f, 0x1.0fd38ep+6f}, true},
        {"a float step apart", {0x1.0e766p+7f, 0x1.17638p+6f, 0x1.b5a11p+6f},
         {0x1.1b8de8p+8f, 0x1.217eeap+7f, 0x1.c609fep+5f}, false},
        {"touching, a step across", {0x1.0e766p+7f, 0x1.17638p+6f, 0x1.b5a11p+6f},
         {0x1.1b8de8p+8f, 0x1.217eeap+7f, 0x1.c60ap+5f}, true},
        {"a float step nested", {0x1.ce1cd8p+7f, 0x1.3d11ccp+8f, 0x1.689686p+6f},
         {0x1.c35bb4p+7f, 0x1.3c122ap+8f, 0x1.7e76f2p+6f}, false},
        {"touching from inside, a step across", {0x1.ce1cd8p+7f, 0x1.3d11ccp+8f, 0x1.689686p+6f},
         {0x1.c35bb4p+7f, 0x1.3c122ap+8f, 0x1.7e76fp+6f}, true},
    };
    for (const auto& e : edges) {
        const Circle a = e.a.make();
        const Circle b = e.b.make();
        EXPECT_EQ(drawnBetween(a, b).size(), e.drawn ? 5u : 0u) << e.what;
        EXPECT_EQ(drawnBetween(b, a).size(), e.drawn ? 5u : 0u) << e.what << ", from b";
    }
}

// Pairs on the very edge of meeting, from outside and from inside, and a
// float step or two either side: the quick test for far-apart pairs must keep
// every pair the exact test draws, however near its margin. The centres lie
// on a 3-4-5 triangle of whole 1/1024ths, as the pair stream builds its
// pairs, so their distance is exact and the pair meets just when the radii
// say it does.
TEST_F(Chord, PairsOnTheEdgeOfMeetingAreDrawnJustWhenTheyMeet)
{
    constexpr float kUnit = 1024;
    const struct {
        const char* what;
        int ax, ay, ra, rb, side; // side: a 3-4-5 triangle's side, in units
    } edges[] = {
        {"touching from outside", -307183, 13, 9702, 9703, 3881},
        {"touching from inside", 125957, -40961, 61446, 61441, 1},
    };
    for (const auto& e : edges) {
        const auto units = [](int n) { return static_cast<float>(n) / kUnit; }; // exact: n is below 2^24
        const float ax = units(e.ax), ay = units(e.ay), ra = units(e.ra);
        const float bx = units(e.ax + 3 * e.side), by = units(e.ay + 4 * e.side);
        const double d = 5.0 * e.side / kUnit;
        float rb = units(e.rb);
        for (int i = 0; i < 2; ++i)
            rb = std::nextafter(rb, 0.0f);
        for (int steps = -2; steps <= 2; ++steps, rb = std::nextafter(rb, 1e9f)) {
            // Exact in double: the radii's sum and difference, and d.
            const bool meet = std::fabs(static_cast<double>(ra) - rb) <= d && d <= static_cast<double>(ra) + rb;
            const Circle a(ax, ay, ra, 0, 0, 0, circles);
            const Circle b(bx, by, rb, 0, 0, 1, circles);
            EXPECT_EQ(drawnBetween(a, b).size(), meet ? 5u : 0u) << e.what << ", " << steps << " steps";
            EXPECT_EQ(drawnBetween(b, a).size(), meet ? 5u : 0u) << e.what << ", " << steps << " steps, from b";
        }
    }
}

} // namespace
