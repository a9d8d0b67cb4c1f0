#pragma once

#include <cstdint>

// The page's canvas, filling the browser window. The GL calls' drawing is
// queued, as a GL driver queues its commands, and each swap draws the queue
// onto the canvas in one go: the browser shows the canvas only between such
// turns, so the queue serves as the back buffer and no frame shows half drawn.
// Pixels are counted from the bottom-left corner, as GL counts them; a colour
// is 0xRRGGBBAA.
namespace canvas {

// The canvas element, as a CSS selector: the one name in the code of the
// page's <canvas id="quillmere">.
inline constexpr char kSelector[] = "#quillmere";

void create(const char* title);
// Sizes the canvas to the browser window in device pixels, clearing it.
void fitToWindow(int& width, int& height);

void fill(std::uint32_t colour);
void plotPixel(int x, int y, std::uint32_t colour);
void strokeLine(double x1, double y1, double x2, double y2, double width, std::uint32_t colour);
void swap();

// Hides the drawing and says, quietly, that it has ended.
void showEnded();

} // namespace canvas
