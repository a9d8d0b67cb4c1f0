/*
 * Defines the GL, GLU and GLUT entry points so that a call leaves a line in recordedCalls instead
 * of drawing. The registration functions also store their callback in registered, whether or not
 * recording is on, so a test can invoke it as GLUT would. clearRecording empties both but leaves
 * the recording switch as it was.
 */
#include "gl_recorder.h"

#include <GL/glut.h>

std::vector<std::string> recordedCalls;
bool recording = true;
GlutRegistrations registered;

void clearRecording()
{
    recordedCalls.clear();
    registered = GlutRegistrations{};
}

// The static type of an argument picks its formatArgument overload, so a GLfloat and a GLdouble
// are written with different precision. With recording off nothing is formatted.
template <typename... Args>
static void record(const char* name, Args... args)
{
    if (recording)
        recordedCalls.push_back(call(name, args...));
}

void glEnable(GLenum cap) { record("glEnable", cap); }
void glBlendFunc(GLenum sfactor, GLenum dfactor) { record("glBlendFunc", sfactor, dfactor); }
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { record("glClearColor", r, g, b, a); }
void glShadeModel(GLenum mode) { record("glShadeModel", mode); }
void glHint(GLenum target, GLenum mode) { record("glHint", target, mode); }
void glLineWidth(GLfloat width) { record("glLineWidth", width); }
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) { record("glViewport", x, y, width, height); }
void glMatrixMode(GLenum mode) { record("glMatrixMode", mode); }
void glLoadIdentity() { record("glLoadIdentity"); }
void glClear(GLbitfield mask) { record("glClear", mask); }
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { record("glColor3f", r, g, b); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { record("glColor4f", r, g, b, a); }
void glBegin(GLenum mode) { record("glBegin", mode); }
void glEnd() { record("glEnd"); }
void glVertex2f(GLfloat x, GLfloat y) { record("glVertex2f", x, y); }

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top)
{
    record("gluOrtho2D", left, right, bottom, top);
}

// Logs the count that argc points to, but argv only as an address, which can differ between runs.
void glutInit(int* argc, char** argv) { record("glutInit", *argc, static_cast<const void*>(argv)); }
void glutInitDisplayMode(unsigned int mode) { record("glutInitDisplayMode", mode); }
void glutInitWindowSize(int width, int height) { record("glutInitWindowSize", width, height); }
void glutInitWindowPosition(int x, int y) { record("glutInitWindowPosition", x, y); }
// GLUT numbers its windows from 1.
int glutCreateWindow(const char* title)
{
    record("glutCreateWindow", title);
    return 1;
}
void glutFullScreen() { record("glutFullScreen"); }
void glutDisplayFunc(void (*callback)())
{
    record("glutDisplayFunc");
    registered.display = callback;
}
void glutReshapeFunc(void (*callback)(int, int))
{
    record("glutReshapeFunc");
    registered.reshape = callback;
}
void glutKeyboardFunc(void (*callback)(unsigned char, int, int))
{
    record("glutKeyboardFunc");
    registered.keyboard = callback;
}
void glutMouseFunc(void (*callback)(int, int, int, int))
{
    record("glutMouseFunc");
    registered.mouse = callback;
}
// No timer runs here: delay and value go only to the record, and a tick happens when a test calls
// registered.timer. A later registration replaces the earlier one.
void glutTimerFunc(unsigned int delay, void (*callback)(int), int value)
{
    record("glutTimerFunc", delay, value);
    registered.timer = callback;
}
void glutPostRedisplay() { record("glutPostRedisplay"); }
void glutSwapBuffers() { record("glutSwapBuffers"); }
// The real loop never returns; this one hands control back to the test.
void glutMainLoop() { record("glutMainLoop"); }
