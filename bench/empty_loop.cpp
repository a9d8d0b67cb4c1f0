// The yardstick for frame pacing: the drawing's window and timer, with
// nothing drawn but the clear.

#include <GL/glut.h>

#include <cstdlib>

static void onTimer(int)
{
    glClear(GL_COLOR_BUFFER_BIT);
    glutPostRedisplay();
    glutTimerFunc(30, onTimer, 1);
}

static void onDisplay()
{
    glutSwapBuffers();
}

static void onKeyboard(unsigned char key, int, int)
{
    if (key == 'q' || key == 'Q' || key == 27)
        std::exit(0);
}

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(1024, 768);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Quillmere");
    glutFullScreen();
    glClearColor(1.0, 1.0, 1.0, 1.0);
    glutDisplayFunc(onDisplay);
    glutKeyboardFunc(onKeyboard);
    glutTimerFunc(0, onTimer, 1);
    glutMainLoop();
}
