#pragma once

#include <cstdint>

// The page's two canvases: the one the visitor sees, filling the browser
// window, and the back buffer that the GL calls draw on and each swap shows
// whole. Pixels are counted from the bottom-left corner, as GL counts them;
// a colour is 0xRRGGBBAA.
namespace canvas {

void create(const char* title);
// Sizes both canvases to the browser window in device pixels, clearing them.
void fitToWindow(int& width, int& height);

// Drawing on the back buffer is queued, as a GL driver queues its commands,
// and done in one go by the next swap.
void fill(std::uint32_t colour);
void plotPixel(int x, int y, std::uint32_t colour);
void strokeLine(double x1, double y1, double x2, double y2, double width, std::uint32_t colour);
void showBackBuffer();

// Hides the drawing and says, quietly, that it has ended.
void showEnded();

} // namespace canvas
