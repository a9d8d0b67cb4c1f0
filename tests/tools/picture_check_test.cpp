// The display tests' judge held to what it must refuse: frames painted from
// the stand-in's record of a tick and a display, each spoilt in one way.

#include "gl_recorder.h"
#include "layout_reset.h"
#include "picture_matching.h"
#include "scene.h"

#include <GL/gl.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kWidth = 1024, kHeight = 768, kStep = 60;

// How a frame is spoilt.
struct Spoil {
    bool aliased = false;   // chords solid or missing at each pixel
    bool oneGrey = false;   // every chord the same grey
    int chordsFrom = kStep; // the step whose tick's chords it shows
    bool centreOff = false; // one centre a pixel to the right
    bool tinted = false;    // one pixel of a chord a step bluer
    bool greyed = false;    // white pixels a step grey, until one less than half is white
    bool faintLost = false; // the chords lighter than 0.3 left out
    float longAs = -1;      // the grey to paint the long chords (grey below 0.3) with, if any
    float middleAs = -1;    // and the chords of grey 0.3 to 0.6
};

template <typename Field, typename Value>
Spoil with(Field Spoil::*field, Value value)
{
    Spoil spoil;
    spoil.*field = value;
    return spoil;
}
Spoil greys(float longAs, float middleAs)
{
    Spoil spoil;
    spoil.longAs = longAs;
    spoil.middleAs = middleAs;
    return spoil;
}

// The calls of the frame that shows the centres after `step` steps: the
// tick's before the last step, then the display's.
std::vector<std::string> recordedFrame(int step, bool tick)
{
    recording = false;
    repopulateFromStart();
    for (int i = 1; i < step; ++i)
        onDisplay();
    recording = true;
    clearRecording();
    if (tick)
        onTimer(1);
    else
        onDisplay();
    recording = false;
    return recordedCalls;
}

void windowOf(double x, double y, double& column, double& row)
{
    column = (x + 512) * kWidth / 1024;
    row = kHeight - (y + 384) * kHeight / 768;
}

// A smoothed line covers a pixel less the farther its centre is from the
// line; an aliased one all or nothing.
void paintLine(Image& image, double x1, double y1, double x2, double y2, float grey, bool aliased)
{
    double c1, r1, c2, r2;
    windowOf(x1, y1, c1, r1);
    windowOf(x2, y2, c2, r2);
    const double length = std::hypot(c2 - c1, r2 - r1);
    const int left = static_cast<int>(std::floor(std::min(c1, c2))) - 1, right = static_cast<int>(std::max(c1, c2)) + 1;
    const int top = static_cast<int>(std::floor(std::min(r1, r2))) - 1, bottom = static_cast<int>(std::max(r1, r2)) + 1;
    const double level = 255.0 * std::clamp(grey, 0.0f, 1.0f);
    for (int row = std::max(top, 0); row <= std::min(bottom, kHeight - 1); ++row) {
        for (int column = std::max(left, 0); column <= std::min(right, kWidth - 1); ++column) {
            const double px = column + 0.5 - c1, py = row + 0.5 - r1;
            const double t = length > 0 ? std::clamp((px * (c2 - c1) + py * (r2 - r1)) / (length * length), 0.0, 1.0) : 0;
            const double distance = std::hypot(px - t * (c2 - c1), py - t * (r2 - r1));
            const double cover = aliased ? (distance < 0.5 ? 1 : 0) : std::max(0.0, 0.6 * (1 - distance));
            std::uint8_t* pixel = &image.rgb[3 * (static_cast<std::size_t>(row) * kWidth + column)];
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = static_cast<std::uint8_t>(std::lround(pixel[channel] * (1 - cover) + level * cover));
        }
    }
}

Image paint(Spoil spoil)
{
    Image image{kWidth, kHeight, std::vector<std::uint8_t>(std::size_t{3} * kWidth * kHeight, 255)};
    std::vector<std::string> calls = recordedFrame(spoil.chordsFrom, true);
    const std::vector<std::string> display = recordedFrame(kStep, false);
    calls.insert(calls.end(), display.begin(), display.end());
    float grey = 0, x1 = 0, y1 = 0, x2, y2;
    bool points = false, firstEnd = true, movedOne = false;
    for (const std::string& line : calls) {
        if (std::sscanf(line.c_str(), "glColor4f(%g", &grey) == 1) {
            if (spoil.oneGrey)
                grey = 0.5f;
            else if (grey < 0.3f && spoil.longAs >= 0)
                grey = spoil.longAs;
            else if (grey >= 0.3f && grey < 0.6f && spoil.middleAs >= 0)
                grey = spoil.middleAs;
        }
        if (line.rfind("glBegin(", 0) == 0) {
            points = line == call("glBegin", GL_POINTS);
            firstEnd = true;
        }
        if (std::sscanf(line.c_str(), "glVertex2f(%g, %g)", &x2, &y2) != 2)
            continue;
        if (points) {
            double wx, wy;
            windowOf(x2, y2, wx, wy);
            const int shift = spoil.centreOff && !movedOne && std::fabs(wx - std::round(wx)) > 0.1 ? 1 : 0;
            movedOne = movedOne || shift;
            const int column = static_cast<int>(std::floor(wx)) + shift, row = static_cast<int>(std::floor(wy));
            if (column >= 0 && column < kWidth && row >= 0 && row < kHeight)
                std::fill_n(&image.rgb[3 * (static_cast<std::size_t>(row) * kWidth + column)], 3, 0);
        } else if (firstEnd) {
            x1 = x2, y1 = y2, firstEnd = false;
        } else if (!(spoil.faintLost && grey >= 0.3f)) {
            paintLine(image, x1, y1, x2, y2, grey, spoil.aliased);
        }
    }
    const std::size_t pixels = std::size_t{kWidth} * kHeight;
    std::size_t white = 0;
    for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
        if (spoil.tinted && image.rgb[i] > 0 && image.rgb[i] < 250) {
            ++image.rgb[i + 2];
            spoil.tinted = false;
        }
        if (image.rgb[i] == 255 && ++white >= pixels / 2 && spoil.greyed)
            std::fill_n(&image.rgb[i], 3, 254);
    }
    return image;
}

TEST(PictureCheck, PassesTheRightFrameAndRefusesEachSpoiltOne)
{
    ASSERT_EQ(pictureProblems(paint({})), "");
    EXPECT_EQ(matchCentres(paint({}), 4000).step, kStep);

    const Image blank{kWidth, kHeight, std::vector<std::uint8_t>(std::size_t{3} * kWidth * kHeight, 255)};
    const std::size_t pixels = std::size_t{kWidth} * kHeight;
    const std::string halfWhiteLessOne =
        "only " + std::to_string(pixels / 2 - 1) + " of " + std::to_string(pixels) + " pixels are white";
    const struct {
        const char* what;
        Image image;
        const char* reason;
    } spoilt[] = {
        {"a blank frame", blank, "the picture is blank"},
        {"one pixel a step from grey", paint(with(&Spoil::tinted, true)), "1 pixels are not grey"},
        {"one pixel short of half white", paint(with(&Spoil::greyed, true)), halfWhiteLessOne.c_str()},
        {"a centre a pixel off", paint(with(&Spoil::centreOff, true)), "no step puts every centre on a black pixel"},
        {"aliased chords", paint(with(&Spoil::aliased, true)), "the black chords are not antialiased"},
        {"every chord one grey", paint(with(&Spoil::oneGrey, true)), "the long chords are not darker than the short ones"},
        {"chords of another step", paint(with(&Spoil::chordsFrom, kStep + 400)), "the chords are not where the field puts them"},
        // Each a frame the darkness check takes if its bands of long and
        // short chords take in the chords of grey 0.3 to 0.6.
        {"long chords as light as short ones, the middle ones black", paint(greys(0.7f, 0)),
         "the long chords are not darker than the short ones"},
        {"long chords as light as short ones, the middle ones faint", paint(greys(0.7f, 0.97f)),
         "the long chords are not darker than the short ones"},
        {"the faint chords left out", paint(with(&Spoil::faintLost, true)), "the chords are not where the field puts them"},
    };
    for (const auto& s : spoilt)
        EXPECT_THAT(pictureProblems(s.image), testing::StartsWith(s.reason)) << s.what;
}

// Each threshold at its edge: the right frame's measures with one of them
// moved to the last value the judge takes, then one step past it.
TEST(PictureCheck, HoldsEachThresholdToItsEdge)
{
    const PictureMeasures right = measurePicture(paint({}));
    ASSERT_EQ(problemsOf(right), "");
    using Change = void (*)(PictureMeasures&);
    const struct {
        const char* what;
        Change taken, refused;
        const char* reason;
    } edges[] = {
        {"grey", [](PictureMeasures&) {}, [](PictureMeasures& m) { m.coloured = 1; }, "pixels are not grey"},
        {"half white", [](PictureMeasures& m) { m.white = m.pixels / 2; },
         [](PictureMeasures& m) { m.white = m.pixels / 2 - 1; }, "pixels are white"},
        {"blank", [](PictureMeasures& m) { m.white = m.pixels - 1; }, [](PictureMeasures& m) { m.white = m.pixels; },
         "the picture is blank"},
        {"every centre on black", [](PictureMeasures&) {}, [](PictureMeasures& m) { m.match.step = -1; },
         "no step puts every centre"},
        {"half the centres inside", [](PictureMeasures& m) { m.match.visible = kCircleCount / 2; },
         [](PictureMeasures& m) { m.match.visible = kCircleCount / 2 - 1; }, "centres are inside the picture"},
        {"seven tenths marked", [](PictureMeasures& m) { m.sampled = 1000; m.marked = 700; },
         [](PictureMeasures& m) { m.sampled = 1000; m.marked = 699; }, "the chords are not where the field puts them"},
        {"a chord sampled", [](PictureMeasures& m) { m.sampled = 1; m.marked = 1; },
         [](PictureMeasures& m) { m.sampled = 0; m.marked = 0; }, "the chords are not where the field puts them"},
        {"a fifth shaded", [](PictureMeasures& m) { m.blackSampled = 1000; m.shaded = 200; },
         [](PictureMeasures& m) { m.blackSampled = 1000; m.shaded = 199; }, "the black chords are not antialiased"},
        {"a black chord sampled", [](PictureMeasures& m) { m.blackSampled = 1; m.shaded = 1; },
         [](PictureMeasures& m) { m.blackSampled = 0; m.shaded = 0; }, "the black chords are not antialiased"},
        {"long chords half as dark again", [](PictureMeasures& m) { m.longDarkness = 1.5 * m.shortDarkness; },
         [](PictureMeasures& m) { m.longDarkness = std::nextafter(1.5 * m.shortDarkness, 0.0); },
         "the long chords are not darker"},
        {"a long chord sampled", [](PictureMeasures& m) { m.longCount = 1; },
         [](PictureMeasures& m) { m.longCount = 0; }, "the long chords are not darker"},
        {"a short chord sampled", [](PictureMeasures& m) { m.shortCount = 1; },
         [](PictureMeasures& m) { m.shortCount = 0; }, "the long chords are not darker"},
    };
    for (const auto& e : edges) {
        PictureMeasures taken = right, refused = right;
        e.taken(taken);
        e.refused(refused);
        EXPECT_EQ(problemsOf(taken), "") << e.what;
        EXPECT_THAT(problemsOf(refused), testing::HasSubstr(e.reason)) << e.what;
    }
}

} // namespace
