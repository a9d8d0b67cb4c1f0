#include "fresh_field.h"

#include <GL/gl.h>

#include <cmath>
#include <random>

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
        {"apart", {0, 0, 5}, {11, 0, 5}, {}, {}},
        {"nested", {0, 0, 5}, {1, 0, 2}, {}, {}},
        {"same centre and radius", {3.5f, -2.25f, 5}, {3.5f, -2.25f, 5}, {}, {}},
        // The outlines touch, but the rounded radicand of the half chord is
        // below zero (checked below): there is no chord.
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

TEST_F(Chord, TheRoundingFixtureReallyHasANegativeRadicand)
{
    const float ra = 0.37f, rb = 1.06f, bx = ra + rb;
    for (const float sign : {1.0f, -1.0f}) {
        const float r1 = sign > 0 ? ra : rb, r2 = sign > 0 ? rb : ra;
        const double s = static_cast<double>(bx) * bx;
        const float d = static_cast<float>(std::sqrt(s));
        ASSERT_FALSE(static_cast<double>(r1) + r2 < d);
        const double p = (static_cast<double>(r1 * r1) - r2 * r2 + static_cast<float>(s)) / (2.0 * d);
        EXPECT_LT(r1 * r1 - p * p, 0.0);
    }
}

TEST_F(Chord, GeneralCaseMatchesTheWorkedFloats)
{
    const Circle a(10.5f, -3.25f, 40, 0, 0, 0, circles);
    const Circle b(50.75f, 20.0f, 30, 0, 0, 1, circles);
    ASSERT_EQ(a.radiusSquared, 1600.0f);
    ASSERT_EQ(b.radiusSquared, 900.0f);
    EXPECT_EQ(drawnBetween(a, b),
              chordCalls(49.928279876708984f, -9.988744735717773f, 24.361927032470703f,
                         34.27128601074219f, 0.5991098880767822f));

    // From b the same segment comes out reversed, equal only up to rounding.
    const Lines fromB = drawnBetween(b, a);
    ASSERT_EQ(fromB.size(), 5u);
    float x1, y1, x2, y2, grey;
    ASSERT_EQ(std::sscanf(fromB[0].c_str(), "glColor4f(%g", &grey), 1);
    ASSERT_EQ(std::sscanf(fromB[2].c_str(), "glVertex2f(%g, %g)", &x1, &y1), 2);
    ASSERT_EQ(std::sscanf(fromB[3].c_str(), "glVertex2f(%g, %g)", &x2, &y2), 2);
    EXPECT_NEAR(x1, 24.361927, 1e-3);
    EXPECT_NEAR(y1, 34.271286, 1e-3);
    EXPECT_NEAR(x2, 49.928280, 1e-3);
    EXPECT_NEAR(y2, -9.988745, 1e-3);
    EXPECT_NEAR(grey, 0.59910989, 1e-5);
}

// Far-apart pairs are turned away early; none that really crosses may be.
TEST_F(Chord, BarelyOverlappingPairsAreAllDrawnAndBarelyApartOnesNot)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-500, 500), radius(0.5f, 120), angle(0, 6.2831853f);
    std::uniform_real_distribution<double> gap(1e-6, 1e-4);
    for (int trial = 0; trial < 2000; ++trial) {
        const float ra = radius(random), rb = radius(random), theta = angle(random);
        const bool overlapping = trial % 2 == 0;
        const double d = (static_cast<double>(ra) + rb) * (overlapping ? 1 - gap(random) : 1 + gap(random));
        const Circle a(coordinate(random), coordinate(random), ra, 0, 0, 0, circles);
        const Circle b(static_cast<float>(a.x + d * std::cos(theta)), static_cast<float>(a.y + d * std::sin(theta)),
                       rb, 0, 0, 1, circles);
        EXPECT_EQ(drawnBetween(a, b).size(), overlapping ? 5u : 0u)
            << "a (" << a.x << ", " << a.y << ") r " << ra << ", b (" << b.x << ", " << b.y << ") r " << rb;
    }
}

// Every circle crosses every other, so each of the 9,900 ordered pairs draws.
void crowdTheField()
{
    for (int i = 0; i < kCircleCount; ++i) {
        const int column = i % 10, row = i / 10;
        circles[i] = new Circle(static_cast<float>(column), static_cast<float>(row) * 1.5f, 50, 0.25f, -0.125f, i,
                                circles);
    }
}

Lines everyOrderedPair()
{
    Lines expected;
    for (int i = 0; i < kCircleCount; ++i) {
        for (int j = 0; j < kCircleCount; ++j) {
            if (i == j)
                continue;
            const Lines chord = drawnBetween(*circles[i], *circles[j]);
            EXPECT_EQ(chord.size(), 5u) << i << ", " << j;
            expected.insert(expected.end(), chord.begin(), chord.end());
        }
    }
    clearRecording();
    return expected;
}

TEST_F(Chord, PassVisitsEveryOrderedPairOfOthersInIndexOrder)
{
    crowdTheField();
    const Lines expected = everyOrderedPair();
    ASSERT_EQ(expected.size(), 9900u * 5);
    for (Circle* circle : circles)
        circle->drawIntersections();
    EXPECT_EQ(recordedCalls, expected);
}

} // namespace
