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

struct Chord {
    float x1, y1, x2, y2, grey;
};

// The chords the tick before the given step draws, with their greys.
std::vector<Chord> chordsBefore(int step)
{
    startField();
    for (int i = 1; i < step; ++i)
        onDisplay(); // one step of every circle, as each shown frame takes
    recording = true;
    clearRecording();
    for (Circle* circle : circles)
        circle->drawIntersections();
    recording = false;
    std::vector<Chord> chords;
    for (std::size_t i = 0; i + 3 < recordedCalls.size(); i += 5) {
        Chord c{};
        std::sscanf(recordedCalls[i].c_str(), "glColor4f(%g", &c.grey);
        std::sscanf(recordedCalls[i + 2].c_str(), "glVertex2f(%g, %g)", &c.x1, &c.y1);
        std::sscanf(recordedCalls[i + 3].c_str(), "glVertex2f(%g, %g)", &c.x2, &c.y2);
        chords.push_back(c);
    }
    return chords;
}

// The values of the pixels under points along a chord, short of its ends
// (where chords meet and centres sit).
std::vector<std::uint8_t> samplesAlong(const Image& image, const Chord& c)
{
    std::vector<std::uint8_t> values;
    for (int twentieth = 1; twentieth < 19; ++twentieth) {
        const double t = twentieth / 20.0;
        int column, row;
        if (pixelOf(image, c.x1 + t * (c.x2 - c.x1), c.y1 + t * (c.y2 - c.y1), column, row))
            values.push_back(image.at(column, row)[0]);
    }
    return values;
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

    std::size_t sampled = 0, marked = 0;   // chords dark enough to show: samples, and those not white
    std::size_t blackSampled = 0, shaded = 0; // black chords: samples, and those partly covered
    double longSum = 0, shortSum = 0;         // darkness of long (grey below 0.3) and short (0.6 to 0.85) chords
    std::size_t longCount = 0, shortCount = 0;
    for (const Chord& c : chordsBefore(match.step)) {
        for (const std::uint8_t value : samplesAlong(image, c)) {
            if (c.grey < 0.85f) {
                ++sampled;
                marked += value < 255;
            }
            // An aliased black chord is solid black or missing at each pixel
            // it crosses; a smoothed one shades the pixels it only partly covers.
            if (c.grey <= 0) {
                ++blackSampled;
                shaded += value > 0 && value < 255;
            }
            if (c.grey < 0.3f) {
                longSum += 255 - value;
                ++longCount;
            } else if (c.grey >= 0.6f && c.grey < 0.85f) {
                shortSum += 255 - value;
                ++shortCount;
            }
        }
    }
    // Chords of another step than the centres' miss the pixels the field puts them on.
    if (sampled == 0 || marked * 10 < sampled * 7)
        problems << "the chords are not where the field puts them (" << marked << " of " << sampled
                 << " samples marked); ";
    if (blackSampled == 0 || shaded * 5 < blackSampled)
        problems << "the black chords are not antialiased (" << shaded << " of " << blackSampled
                 << " samples shaded); ";
    // Longer chords are darker: the long ones' samples at least half as dark again as the short ones'.
    const double longDarkness = longCount ? longSum / static_cast<double>(longCount) : 0;
    const double shortDarkness = shortCount ? shortSum / static_cast<double>(shortCount) : 0;
    if (longCount == 0 || shortCount == 0 || longDarkness < 1.5 * shortDarkness)
        problems << "the long chords are not darker than the short ones (darkness " << longDarkness << " against "
                 << shortDarkness << "); ";
    return problems.str();
}
