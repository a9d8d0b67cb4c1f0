#include "canvas.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

enum class Kind : std::uint32_t { fill, pixel, line };

// One queued drawing step; the JavaScript below reads the queue in this layout.
struct Command {
    double x1, y1, x2, y2, width;
    std::uint32_t colour;
    Kind kind;
};
static_assert(sizeof(Command) == 48);

std::vector<Command> queued;

} // namespace

// Only the canvas itself needs JavaScript: everything else is C++. Both
// canvases are opaque. The back buffer lives outside the page, and its
// transform turns GL's rows, counted upwards, into the canvas's.

EM_JS(void, createCanvases, (const char* title), {
    document.title = UTF8ToString(title);
    Module.canvases = {
        shown: document.getElementById('quillmere').getContext('2d', {alpha: false}),
        back: document.createElement('canvas').getContext('2d', {alpha: false}),
        styles: new Map(),
        // One style string per colour, made once.
        style(colour) {
            let style = this.styles.get(colour);
            if (style === undefined) {
                style = 'rgba(' + (colour >>> 24) + ',' + ((colour >>> 16) & 255) + ',' +
                    ((colour >>> 8) & 255) + ',' + (colour & 255) / 255 + ')';
                this.styles.set(colour, style);
            }
            return style;
        },
    };
});

EM_JS(void, sizeCanvases, (int width, int height), {
    const canvases = Module.canvases;
    for (const context of [canvases.shown, canvases.back]) {
        context.canvas.width = width;
        context.canvas.height = height;
    }
    canvases.back.setTransform(1, 0, 0, -1, 0, height);
});

EM_JS(void, drawOnBack, (const void* commands, int count), {
    const canvases = Module.canvases, back = canvases.back;
    for (let i = 0; i < count; ++i) {
        const at = commands + 48 * i, f64 = at >> 3, u32 = at >> 2;
        const style = canvases.style(HEAPU32[u32 + 10]);
        switch (HEAPU32[u32 + 11]) {
        case 0:
            back.fillStyle = style;
            back.fillRect(0, 0, back.canvas.width, back.canvas.height);
            break;
        case 1:
            back.fillStyle = style;
            back.fillRect(HEAPF64[f64], HEAPF64[f64 + 1], 1, 1);
            break;
        case 2:
            back.strokeStyle = style;
            back.lineWidth = HEAPF64[f64 + 4];
            back.beginPath();
            back.moveTo(HEAPF64[f64], HEAPF64[f64 + 1]);
            back.lineTo(HEAPF64[f64 + 2], HEAPF64[f64 + 3]);
            back.stroke();
            break;
        }
    }
});

EM_JS(void, copyBackToShown, (), {
    Module.canvases.shown.drawImage(Module.canvases.back.canvas, 0, 0);
});

EM_JS(void, replaceDrawingWithEndNote, (), {
    Module.canvases.shown.canvas.hidden = true;
    document.getElementById('ended').hidden = false;
});

namespace {

void drawQueued()
{
    drawOnBack(queued.data(), static_cast<int>(queued.size()));
    queued.clear();
}

} // namespace

namespace canvas {

void create(const char* title) { createCanvases(title); }

void fitToWindow(int& width, int& height)
{
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#quillmere", &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    drawQueued(); // onto the old buffer, which the resize then drops, as GL's
    sizeCanvases(width, height);
}

void fill(std::uint32_t colour) { queued.push_back({0, 0, 0, 0, 0, colour, Kind::fill}); }

void plotPixel(int x, int y, std::uint32_t colour)
{
    queued.push_back({static_cast<double>(x), static_cast<double>(y), 0, 0, 0, colour, Kind::pixel});
}

void strokeLine(double x1, double y1, double x2, double y2, double width, std::uint32_t colour)
{
    queued.push_back({x1, y1, x2, y2, width, colour, Kind::line});
}

void showBackBuffer()
{
    drawQueued();
    copyBackToShown();
}

void showEnded() { replaceDrawingWithEndNote(); }

} // namespace canvas
