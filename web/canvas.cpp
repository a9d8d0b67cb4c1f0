#include "canvas.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Numbered as the JavaScript below tells them apart, which reads them as
// 32-bit words.
enum class Kind : std::uint32_t { fill = 0, pixel = 1, line = 2 }; // NOLINT(performance-enum-size)

// One queued drawing step. The JavaScript below reads the queue in this
// layout, told its size and offsets when the canvas is made.
struct Command {
    double x1, y1, x2, y2, width;
    std::uint32_t colour;
    Kind kind;
};

std::vector<Command> queued;

} // namespace

// Only the canvas itself needs JavaScript: everything else is C++. The canvas
// is opaque, and its transform turns GL's rows, counted upwards, into its own.

EM_JS(void, createCanvas, (const char* title, const char* selector, const int* layout), {
    document.title = UTF8ToString(title);
    const [size, x1, y1, x2, y2, width, colour, kind] = HEAP32.subarray(layout >> 2, (layout >> 2) + 8);
    Module.canvas2d = {
        context: document.querySelector(UTF8ToString(selector)).getContext('2d', {alpha: false}),
        command: {size, x1, y1, x2, y2, width, colour, kind},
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

EM_JS(void, sizeCanvas, (int width, int height), {
    const context = Module.canvas2d.context;
    context.canvas.width = width;
    context.canvas.height = height;
    context.setTransform(1, 0, 0, -1, 0, height);
    Module.canvas2d.pixelRatio = devicePixelRatio;
});

EM_JS(void, drawCommands, (const void* commands, int count), {
    const canvas2d = Module.canvas2d, context = canvas2d.context, field = canvas2d.command;
    for (let i = 0; i < count; ++i) {
        const at = commands + field.size * i;
        const style = canvas2d.style(HEAPU32[(at + field.colour) >> 2]);
        switch (HEAPU32[(at + field.kind) >> 2]) {
        case 0:
            context.fillStyle = style;
            context.fillRect(0, 0, context.canvas.width, context.canvas.height);
            break;
        case 1:
            context.fillStyle = style;
            context.fillRect(HEAPF64[(at + field.x1) >> 3], HEAPF64[(at + field.y1) >> 3], 1, 1);
            break;
        case 2:
            context.strokeStyle = style;
            context.lineWidth = HEAPF64[(at + field.width) >> 3];
            context.beginPath();
            context.moveTo(HEAPF64[(at + field.x1) >> 3], HEAPF64[(at + field.y1) >> 3]);
            context.lineTo(HEAPF64[(at + field.x2) >> 3], HEAPF64[(at + field.y2) >> 3]);
            context.stroke();
            break;
        }
    }
    // A move to a screen of another density changes the pixel ratio alone,
    // and no resize comes: the swap notices it and makes it one, so that the
    // canvas is fitted to its device pixels again.
    if (devicePixelRatio !== canvas2d.pixelRatio) {
        canvas2d.pixelRatio = devicePixelRatio;
        dispatchEvent(new Event('resize'));
    }
});

EM_JS(void, replaceDrawingWithEndNote, (), {
    Module.canvas2d.context.canvas.hidden = true;
    // Shown inside a status region, so that a screen reader says it.
    document.getElementById('ended').hidden = false;
});

namespace canvas {

void create(const char* title)
{
    static const int kLayout[] = {sizeof(Command), offsetof(Command, x1), offsetof(Command, y1),
        offsetof(Command, x2), offsetof(Command, y2), offsetof(Command, width), offsetof(Command, colour),
        offsetof(Command, kind)};
    createCanvas(title, kSelector, kLayout);
}

void fitToWindow(int& width, int& height)
{
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kSelector, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    queued.clear(); // a resize drops the back buffer, as GL's
    sizeCanvas(width, height);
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

void swap()
{
    drawCommands(queued.data(), static_cast<int>(queued.size()));
    queued.clear();
}

void showEnded() { replaceDrawingWithEndNote(); }

} // namespace canvas
