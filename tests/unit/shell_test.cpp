/*
 * Runs the program's main and its GLUT callbacks and compares the GL and GLUT calls they leave, in
 * order, in recordedCalls. Callback registrations are recorded by name alone, so the functions
 * themselves are checked through registered. The circles, randomState and the recording are
 * globals, so a test that runs the start-up twice has to reset them in between.
 */
#include "exit_is_a_fault.h"
#include "fresh_field.h"
#include "scene.h"

#include <GL/glut.h>

int quillmereMain(int argc, char** argv); // the program's main, renamed for the test

namespace {

using Lines = std::vector<std::string>;

// What initScene records on its own, from the state the program starts in:
// the render state, which the golden record pins.
Lines initSceneCalls()
{
    // Circles and random state are reset first, and the recording is cleared on both sides of
    // initScene, so the result holds its calls alone and the caller starts with an empty record.
    releaseCircles();
    randomState = 1;
    clearRecording();
    initScene();
    Lines calls = recordedCalls;
    clearRecording();
    return calls;
}

using Shell = FreshField;

TEST_F(Shell, MainStartsUpInOrderAndReturnsZeroIfTheLoopEnds)
{
    char name[] = "quillmere";
    char option[] = "-display";
    char display[] = ":7";
    char* argv[] = {name, option, display, nullptr};
    const Lines scene = initSceneCalls();
    // Without this, an initScene that records nothing would drop out of the expected list
    // unnoticed.
    ASSERT_FALSE(scene.empty());
    // The helper has already run initScene once, so main gets the same starting state again.
    releaseCircles();
    randomState = 1;

    EXPECT_EQ(quillmereMain(3, argv), 0);

    // The argument vector is expected as a pointer: glutInit must receive main's own argv, not a
    // copy.
    Lines expected = {
        call("glutInit", 3, static_cast<const void*>(argv)),
        call("glutInitDisplayMode", GLUT_DOUBLE | GLUT_RGB),
        call("glutInitWindowSize", 1024, 768),
        call("glutInitWindowPosition", 0, 0),
        call("glutCreateWindow", "Quillmere"),
        call("glutFullScreen"),
    };
    expected.insert(expected.end(), scene.begin(), scene.end());
    const Lines callbacks = {
        call("glutDisplayFunc"), call("glutReshapeFunc"), call("glutMouseFunc"),
        call("glutKeyboardFunc"), call("glutTimerFunc", 0u, 1), call("glutMainLoop"),
    };
    expected.insert(expected.end(), callbacks.begin(), callbacks.end());
    EXPECT_EQ(recordedCalls, expected);

    EXPECT_EQ(registered.display, &onDisplay);
    EXPECT_EQ(registered.reshape, &onReshape);
    EXPECT_EQ(registered.mouse, &onMouse);
    EXPECT_EQ(registered.keyboard, &onKeyboard);
    EXPECT_EQ(registered.timer, &onTimer);
    EXPECT_NE(circles[kCircleCount - 1], nullptr) << "the field is filled before the loop";
}

TEST_F(Shell, ReshapeStretchesTheWholeFieldOverTheWindow)
{
    // The window is 5:4 and the field 4:3, so the unchanged gluOrtho2D bounds show a stretch by
    // 1.25 across and 1.33 up, with no bars or cropping.
    onReshape(1280, 1024);
    EXPECT_EQ(recordedCalls, (Lines{
                                 call("glViewport", 0, 0, 1280, 1024),
                                 call("glMatrixMode", GL_PROJECTION),
                                 call("glLoadIdentity"),
                                 call("gluOrtho2D", -512.0, 512.0, -384.0, 384.0),
                                 call("glMatrixMode", GL_MODELVIEW),
                                 call("glLoadIdentity"),
                                 call("glClear", GL_COLOR_BUFFER_BIT),
                             }));
}

// The golden record holds every call of a tick; what it cannot hold is
// which function the tick re-arms.
TEST_F(Shell, TickReArmsTheTimerWithItself)
{
    populateCircles();
    onTimer(1);
    // An assertion that stops the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(recordedCalls.empty());
    EXPECT_EQ(recordedCalls.back(), call("glutTimerFunc", kFrameIntervalMs, 1));
    EXPECT_EQ(registered.timer, &onTimer);
}

// WebAssembly has no fork() for a death test: the page's tests press the keys there.
#if GTEST_HAS_DEATH_TEST
TEST_F(Shell, QuitKeysEndTheProcessWithStatusZero)
{
    // In ASCII 0x71 and 0x51 are 'q' and 'Q', so these are the three keys that the test of the
    // other keys leaves out. Each one ends a forked child of its own, which lets the loop go on.
    for (const int key : {0x71, 0x51, 27})
        EXPECT_EXIT((exitIsExpected(), onKeyboard(static_cast<unsigned char>(key), 10, 20)), testing::ExitedWithCode(0), "")
            << key;
}
#endif

TEST_F(Shell, OtherKeysAndTheMouseChangeNothing)
{
    populateCircles();
    const float x0 = circles[0]->x;
    for (int key = 0; key < 256; ++key) {
        // A quit key would end the test process itself here, as this loop runs without a fork.
        if (key != 'q' && key != 'Q' && key != 27)
            onKeyboard(static_cast<unsigned char>(key), 0, 0);
    }
    for (int button : {GLUT_LEFT_BUTTON, GLUT_MIDDLE_BUTTON, GLUT_RIGHT_BUTTON, 3, 4})
        for (int state : {GLUT_DOWN, GLUT_UP})
            onMouse(button, state, 100, 100);
    // Nothing clears the recording after populateCircles, so this also requires that filling the
    // field draws nothing.
    EXPECT_TRUE(recordedCalls.empty());
    EXPECT_EQ(circles[0]->x, x0);
}

} // namespace
