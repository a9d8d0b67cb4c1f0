#include "canvas.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

// Only the canvas itself needs JavaScript: everything else is C++.
// Both canvases are opaque. The back buffer lives outside the page, and its
// transform turns GL's rows, counted upwards, into the canvas's.

EM_JS(void, createCanvases, (), {
    const shown = document.getElementById('quillmere');
    Module.canvases = {
        shown: shown.getContext('2d', {alpha: false}),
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

EM_JS(void, fillBack, (unsigned colour), {
    const back = Module.canvases.back;
    back.fillStyle = Module.canvases.style(colour >>> 0);
    back.fillRect(0, 0, back.canvas.width, back.canvas.height);
});

EM_JS(void, fillBackPixel, (int x, int y, unsigned colour), {
    const back = Module.canvases.back;
    back.fillStyle = Module.canvases.style(colour >>> 0);
    back.fillRect(x, y, 1, 1);
});

EM_JS(void, strokeBackLine, (double x1, double y1, double x2, double y2, double width, unsigned colour), {
    const back = Module.canvases.back;
    back.strokeStyle = Module.canvases.style(colour >>> 0);
    back.lineWidth = width;
    back.beginPath();
    back.moveTo(x1, y1);
    back.lineTo(x2, y2);
    back.stroke();
});

EM_JS(void, copyBackToShown, (), {
    Module.canvases.shown.drawImage(Module.canvases.back.canvas, 0, 0);
});

EM_JS(void, replaceDrawingWithEndNote, (), {
    Module.canvases.shown.canvas.hidden = true;
    document.getElementById('ended').hidden = false;
});

namespace canvas {

void create(const char* title)
{
    emscripten_set_window_title(title);
    createCanvases();
}

void fitToWindow(int& width, int& height)
{
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#quillmere", &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    sizeCanvases(width, height);
}

void fill(std::uint32_t colour) { fillBack(colour); }

void plotPixel(int x, int y, std::uint32_t colour) { fillBackPixel(x, y, colour); }

void strokeLine(double x1, double y1, double x2, double y2, double width, std::uint32_t colour)
{
    strokeBackLine(x1, y1, x2, y2, width, colour);
}

void showBackBuffer() { copyBackToShown(); }

void showEnded() { replaceDrawingWithEndNote(); }

} // namespace canvas
