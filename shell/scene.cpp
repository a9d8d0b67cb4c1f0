#include "scene.h"

#include "circle.h"

#include <GL/glut.h>

#include <cstdlib>

void initScene()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(1.0, 1.0, 1.0, 1.0);
    glShadeModel(GL_FLAT);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
    glLineWidth(0.5);
    populateCircles();
}

// Chords of the positions as they stand; onDisplay then steps and adds the points.
void onTimer(int)
{
    glClear(GL_COLOR_BUFFER_BIT);
    glutPostRedisplay();
    for (Circle* circle : circles)
        circle->drawIntersections();
    glutTimerFunc(kFrameIntervalMs, onTimer, 1);
}

void onDisplay()
{
    for (Circle* circle : circles)
        circle->advance();
    glutSwapBuffers();
}

// The whole field is stretched over the window, whatever its aspect.
void onReshape(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(-kHalfWidth, kHalfWidth, -kHalfHeight, kHalfHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
}

void onKeyboard(unsigned char key, int, int)
{
    constexpr unsigned char kEscape = 27;
    if (key == 'q' || key == 'Q' || key == kEscape)
        std::exit(0);
}

void onMouse(int, int, int, int)
{
}
