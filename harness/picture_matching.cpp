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

PictureMeasures measurePicture(const Image& image, int maxSteps)
{
    PictureMeasures m;
    m.pixels = static_cast<std::size_t>(image.width) * image.height;
    for (std::size_t i = 0; i < m.pixels; ++i) {
        const std::uint8_t* p = &image.rgb[3 * i];
        m.coloured += !(p[0] == p[1] && p[1] == p[2]);
        m.white += p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
    m.match = matchCentres(image, maxSteps);
    if (m.match.step < 0)
        return m;

    double longSum = 0, shortSum = 0;
    for (const Chord& c : chordsBefore(m.match.step)) {
        for (const std::uint8_t value : samplesAlong(image, c)) {
            if (c.grey < 0.85f) {
                ++m.sampled;
                m.marked += value < 255;
            }
            // An aliased black chord is solid black or missing at each pixel
            // it crosses; a smoothed one shades the pixels it only partly covers.
            if (c.grey <= 0) {
                ++m.blackSampled;
                m.shaded += value > 0 && value < 255;
            }
            if (c.grey < 0.3f) {
                longSum += 255 - value;
                ++m.longCount;
            } else if (c.grey >= 0.6f && c.grey < 0.85f) {
                shortSum += 255 - value;
                ++m.shortCount;
            }
        }
    }
    m.longDarkness = m.longCount ? longSum / static_cast<double>(m.longCount) : 0;
    m.shortDarkness = m.shortCount ? shortSum / static_cast<double>(m.shortCount) : 0;
    return m;
}

std::string problemsOf(const PictureMeasures& m)
{
    std::ostringstream problems;
    if (m.coloured > 0)
        problems << m.coloured << " pixels are not grey; ";
    if (m.white < m.pixels / 2)
        problems << "only " << m.white << " of " << m.pixels << " pixels are white; ";
    if (m.white == m.pixels)
        problems << "the picture is blank; ";
    if (m.match.step < 0) {
        problems << "no step puts every centre on a black pixel (best: " << m.match.black << " of "
                 << m.match.visible << "); ";
        return problems.str();
    }
    if (m.match.visible < kCircleCount / 2)
        problems << "only " << m.match.visible << " centres are inside the picture; ";
    // Chords of another step than the centres' miss the pixels the field puts them on.
    if (m.sampled == 0 || m.marked * 10 < m.sampled * 7)
        problems << "the chords are not where the field puts them (" << m.marked << " of " << m.sampled
                 << " samples marked); ";
    if (m.blackSampled == 0 || m.shaded * 5 < m.blackSampled)
        problems << "the black chords are not antialiased (" << m.shaded << " of " << m.blackSampled
                 << " samples shaded); ";
    // Longer chords are darker: the long ones' samples at least half as dark again as the short ones'.
    if (m.longCount == 0 || m.shortCount == 0 || m.longDarkness < 1.5 * m.shortDarkness)
        problems << "the long chords are not darker than the short ones (darkness " << m.longDarkness
                 << " against " << m.shortDarkness << "); ";
    return problems.str();
}
