// GL and GLU as the drawing calls them, drawn on the page's canvas: each
// point fills the one pixel its position falls in, and each line is a smoothed
// stroke at least a pixel wide, as Mesa draws smoothed lines. A canvas always
// blends the source over what is there by the source's alpha and smooths its
// strokes, and each primitive takes one colour, as flat shading gives it: the
// very state the drawing sets, so glEnable, glBlendFunc, glShadeModel and
// glHint have nothing left to change.

#include "canvas.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// x' = scale x + offset on each axis: all that identities and gluOrtho2D make.
struct Axis {
    double scale = 1, offset = 0;
    double operator()(double v) const { return scale * v + offset; }
};
struct Transform {
    Axis x, y;
};

Transform projection, modelview;
Transform* current = &modelview;
GLint viewportX = 0, viewportY = 0;
GLsizei viewportWidth = 0, viewportHeight = 0;

// GL's initial state.
std::uint32_t colour = 0xFFFFFFFFu;
std::uint32_t clearColour = 0x00000000u;
GLfloat lineWidth = 1;

GLenum primitive = GL_POINTS;
bool lineStarted = false;
double lineStartX = 0, lineStartY = 0;

std::uint32_t unorm8(GLfloat component)
{
    return static_cast<std::uint32_t>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255));
}

std::uint32_t packed(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    return unorm8(r) << 24 | unorm8(g) << 16 | unorm8(b) << 8 | unorm8(a);
}

} // namespace

void glEnable(GLenum) {}
void glBlendFunc(GLenum, GLenum) {}
void glShadeModel(GLenum) {}
void glHint(GLenum, GLenum) {}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { clearColour = packed(r, g, b, a); }
void glLineWidth(GLfloat width) { lineWidth = width; }

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    viewportX = x;
    viewportY = y;
    viewportWidth = width;
    viewportHeight = height;
}

void glMatrixMode(GLenum mode) { current = mode == GL_PROJECTION ? &projection : &modelview; }
void glLoadIdentity() { *current = Transform{}; }

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top)
{
    const Axis x{2 / (right - left), -(right + left) / (right - left)};
    const Axis y{2 / (top - bottom), -(top + bottom) / (top - bottom)};
    for (auto [axis, ortho] : {std::pair{&current->x, x}, std::pair{&current->y, y}})
        *axis = Axis{axis->scale * ortho.scale, axis->scale * ortho.offset + axis->offset};
}

void glClear(GLbitfield mask)
{
    if (mask & GL_COLOR_BUFFER_BIT)
        canvas::fill(clearColour);
}

void glColor3f(GLfloat r, GLfloat g, GLfloat b) { colour = packed(r, g, b, 1); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { colour = packed(r, g, b, a); }

void glBegin(GLenum mode)
{
    primitive = mode;
    lineStarted = false;
}

// Each point and line is drawn as soon as its last vertex comes.
void glEnd() {}

void glVertex2f(GLfloat x, GLfloat y)
{
    const double clipX = projection.x(modelview.x(x));
    const double clipY = projection.y(modelview.y(y));
    const double windowX = viewportX + (clipX + 1) * viewportWidth / 2;
    const double windowY = viewportY + (clipY + 1) * viewportHeight / 2;
    if (primitive == GL_POINTS) {
        canvas::plotPixel(static_cast<int>(std::floor(windowX)), static_cast<int>(std::floor(windowY)), colour);
    } else if (primitive == GL_LINES && !lineStarted) {
        lineStartX = windowX;
        lineStartY = windowY;
        lineStarted = true;
    } else if (primitive == GL_LINES) {
        canvas::strokeLine(lineStartX, lineStartY, windowX, windowY, std::max(lineWidth, 1.0f), colour);
        lineStarted = false;
    }
}
