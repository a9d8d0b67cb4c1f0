#pragma once

// The timer re-arms this long after each tick ends.
constexpr unsigned kFrameIntervalMs = 30;

// Render state and the circle field, once, before the main loop.
void initScene();

void onTimer(int value);
void onDisplay();
void onReshape(int width, int height);
void onKeyboard(unsigned char key, int x, int y);
void onMouse(int button, int state, int x, int y);
