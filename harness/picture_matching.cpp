#include "picture_matching.h"

#include "gl_recorder.h"
#include "layout_reset.h"
#include "scene.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

void startField()
{
    recording = false;
    repopulateFromStart();
}

// Window coordinates of a point of the field, y counted from the top.
void windowOf(const Image& image, double x, double y, double& column, double& row)
{
    column = (x + kHalfWidth) * image.width / (2 * kHalfWidth);
    row = image.height - (y + kHalfHeight) * image.height / (2 * kHalfHeight);
}

bool pixelOf(const Image& image, double x, double y, int& column, int& row)
{
    double wx, wy;
    windowOf(image, x, y, wx, wy);
    column = static_cast<int>(std::floor(wx));
    row = static_cast<int>(std::floor(wy));
    return column >= 0 && column < image.width && row >= 0 && row < image.height;
}

bool isBlack(const Image& image, int column, int row)
{
    if (column < 0 || column >= image.width || row < 0 || row >= image.height)
        return false;
    const std::uint8_t* pixel = image.at(column, row);
    return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
}

// The rasteriser snaps vertices to a subpixel grid, so a centre within a
// fraction of a pixel of a pixel's edge may land on the neighbour.
std::vector<int> candidatePixels(double coordinate)
{
    constexpr double kSnap = 1.0 / 128;
    const double cell = std::floor(coordinate);
    std::vector<int> cells{static_cast<int>(cell)};
    if (coordinate - cell < kSnap)
        cells.push_back(static_cast<int>(cell) - 1);
    if (cell + 1 - coordinate < kSnap)
        cells.push_back(static_cast<int>(cell) + 1);
    return cells;
}

bool centreIsBlack(const Image& image, double x, double y)
{
    double wx, wy;
    windowOf(image, x, y, wx, wy);
    for (int column : candidatePixels(wx))
        for (int row : candidatePixels(wy))
            if (isBlack(image, column, row))
                return true;
    return false;
}

struct Segment {
    float x1, y1, x2, y2;
};

// The chords the tick before the given step draws black (grey at or below 0).
std::vector<Segment> blackChordsBefore(int step)
{
    startField();
    for (int i = 1; i < step; ++i)
        onDisplay(); // one step of every circle, as each shown frame takes
    recording = true;
    clearRecording();
    for (Circle* circle : circles)
        circle->drawIntersections();
    recording = false;
    std::vector<Segment> segments;
    for (std::size_t i = 0; i + 3 < recordedCalls.size(); i += 5) {
        float grey;
        Segment s;
        std::sscanf(recordedCalls[i].c_str(), "glColor4f(%g", &grey);
        std::sscanf(recordedCalls[i + 2].c_str(), "glVertex2f(%g, %g)", &s.x1, &s.y1);
        std::sscanf(recordedCalls[i + 3].c_str(), "glVertex2f(%g, %g)", &s.x2, &s.y2);
        if (grey <= 0)
            segments.push_back(s);
    }
    return segments;
}

} // namespace

CentreMatch matchCentres(const Image& image, int maxSteps)
{
    CentreMatch best;
    startField();
    for (int step = 0; step <= maxSteps; ++step) {
        CentreMatch match{step, 0, 0};
        for (const Circle* circle : circles) {
            int column, row;
            if (!pixelOf(image, circle->x, circle->y, column, row))
                continue;
            ++match.visible;
            match.black += centreIsBlack(image, circle->x, circle->y);
        }
        if (match.black == match.visible)
            return match;
        if (match.black > best.black)
            best = match;
        onDisplay(); // one step of every circle, as each shown frame takes
    }
    best.step = -1;
    return best;
}

std::string pictureProblems(const Image& image, int maxSteps)
{
    std::ostringstream problems;
    std::size_t white = 0, coloured = 0;
    const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = &image.rgb[3 * i];
        coloured += !(p[0] == p[1] && p[1] == p[2]);
        white += p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
    if (coloured > 0)
        problems << coloured << " pixels are not grey; ";
    if (white < pixels / 2)
        problems << "only " << white << " of " << pixels << " pixels are white; ";
    if (white == pixels)
        problems << "the picture is blank; ";

    const CentreMatch match = matchCentres(image, maxSteps);
    if (match.step < 0) {
        problems << "no step puts every centre on a black pixel (best: " << match.black << " of " << match.visible
                 << "); ";
        return problems.str();
    }
    if (match.visible < kCircleCount / 2)
        problems << "only " << match.visible << " centres are inside the picture; ";

    // An aliased black chord is solid black or missing at each pixel it
    // crosses; a smoothed one shades the pixels it only partly covers.
    std::size_t sampled = 0, shaded = 0;
    for (const Segment& s : blackChordsBefore(match.step)) {
        for (int twentieth = 1; twentieth < 19; ++twentieth) {
            const double t = twentieth / 20.0;
            int column, row;
            if (!pixelOf(image, s.x1 + t * (s.x2 - s.x1), s.y1 + t * (s.y2 - s.y1), column, row))
                continue;
            ++sampled;
            const std::uint8_t value = image.at(column, row)[0];
            shaded += value > 0 && value < 255;
        }
    }
    if (sampled == 0 || shaded * 5 < sampled)
        problems << "the black chords are not antialiased (" << shaded << " of " << sampled
                 << " samples shaded); ";
    return problems.str();
}
