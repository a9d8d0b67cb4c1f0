// Debian's Chromium, headless, for the page's tests and its benchmark. Playwright
// drives it; no browser is downloaded. CHROMIUM names another one.
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

function chromiumPath() {
    if (process.env.CHROMIUM)
        return process.env.CHROMIUM;
    for (const folder of (process.env.PATH || '').split(path.delimiter))
        for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
            const candidate = path.join(folder, name);
            if (fs.existsSync(candidate))
                return candidate;
        }
    throw new Error("no Chromium on PATH: install Debian's chromium, or set CHROMIUM");
}

// Software rendering, as on a machine without a GPU, in plain sRGB, so that a
// screenshot holds the very greys the page drew.
function launch() {
    return chromium.launch({
        executablePath: chromiumPath(),
        args: ['--disable-gpu', '--disable-quic', '--force-color-profile=srgb'],
    });
}

// Each swap draws the frame queued since the last one, and the drawing begins
// every frame by clearing the whole canvas: the page's only fillRect over all
// of it marks each swap. Its time is kept, as the native benchmark keeps
// glXSwapBuffers'.
function recordSwaps() {
    window.swapTimes = [];
    const fillRect = CanvasRenderingContext2D.prototype.fillRect;
    CanvasRenderingContext2D.prototype.fillRect = function (x, y, width, height) {
        if (width === this.canvas.width && height === this.canvas.height)
            window.swapTimes.push(performance.now());
        return fillRect.call(this, x, y, width, height);
    };
}

// Opens a page, in a browser or a context of one, with its swaps timed;
// messages collects everything it prints.
async function openPage(opener, url, viewport) {
    const page = await opener.newPage(viewport ? { viewport } : {});
    const messages = [];
    page.on('console', message => messages.push(`${message.type()}: ${message.text()}`));
    page.on('pageerror', error => messages.push(`uncaught: ${error.message}`));
    await page.addInitScript(recordSwaps);
    await page.goto(url);
    return { page, messages };
}

const swapCount = page => page.evaluate(() => window.swapTimes.length);

async function waitForSwaps(page, count) {
    await page.waitForFunction(n => window.swapTimes.length >= n, count, { timeout: 20000 });
}

module.exports = { launch, openPage, swapCount, waitForSwaps };
