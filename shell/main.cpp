/*
 * Opens a full-screen, double-buffered GLUT window first, since initScene's GL calls need its
 * context, then leaves drawing to the callbacks and timer.
 */
#include "scene.h"

#include <GL/glut.h>

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(1024, 768);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Quillmere");
    glutFullScreen();
    initScene();
    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
    glutMouseFunc(onMouse);
    glutKeyboardFunc(onKeyboard);
    glutTimerFunc(0, onTimer, 1);
    glutMainLoop();
    return 0;
}
