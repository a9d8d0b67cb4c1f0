// The page as a visitor meets it, opened from disk in headless Chromium: it
// loads silently, fills the window, animates at the timer's pace, shows every
// centre where the field puts it with antialiased chords, ignores other keys
// and the mouse, re-stretches on a resize and ends on 'q', 'Q' or Esc. And
// the frame log, run in Chromium's own wasm engine, prints the golden bits.
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { pathToFileURL } = require('node:url');
const { launch, openPage, swapCount, waitForSwaps } = require('./chromium.js');

const pageUrl = pathToFileURL(process.env.QUILLMERE_PAGE).href;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmere-page-'));
let browser;

before(async () => {
    browser = await launch();
});
after(async () => {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
});

async function openDrawing(viewport = { width: 1280, height: 800 }) {
    const opened = await openPage(browser, pageUrl, viewport);
    await waitForSwaps(opened.page, 3);
    return opened;
}

// The display tests' picture check on a screenshot: the step it shows, or a
// failure that says what is wrong.
async function checkPicture(page, pixelsPerPoint = 1) {
    const { width: points, height: rows } = page.viewportSize();
    const [width, height] = [points * pixelsPerPoint, rows * pixelsPerPoint];
    const png = path.join(work, 'shot.png'), pixels = path.join(work, 'shot.rgb');
    await page.screenshot({ path: png });
    execFileSync('convert', [png, '-depth', '8', `rgb:${pixels}`]);
    let report;
    try {
        report = execFileSync(process.execPath, [process.env.PICTURE_CHECK, width, height, pixels], { encoding: 'utf8' });
    } catch (failure) {
        assert.fail(`the ${width}x${height} screenshot: ${failure.stdout}${failure.stderr}`);
    }
    return Number(/^step (\d+)/.exec(report)[1]);
}

const shown = page => page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    const box = canvas.getBoundingClientRect();
    const visible = [...document.body.querySelectorAll('*')].filter(e => e.getClientRects().length > 0);
    return {
        title: document.title,
        box: [box.left, box.top, box.width, box.height],
        window: [0, 0, innerWidth, innerHeight],
        pixels: [canvas.width, canvas.height],
        visible: visible.map(e => e.tagName.toLowerCase() + (e.id ? '#' + e.id : '')),
    };
});

test('opens from disk silently, titled "Quillmere", the drawing alone over the whole window', async () => {
    const { page, messages } = await openDrawing();
    await waitForSwaps(page, 20);
    const state = await shown(page);
    assert.equal(state.title, 'Quillmere');
    assert.deepEqual(state.box, state.window);
    assert.deepEqual(state.pixels, [1280, 800]);
    assert.deepEqual(state.visible, ['canvas#quillmere']);
    assert.deepEqual(messages, []);
    await page.close();
});

test("animates at the timer's pace: a frame every 30 ms and the time it takes to draw", async () => {
    const { page, messages } = await openDrawing();
    const from = await swapCount(page);
    await page.waitForTimeout(2000);
    const times = (await page.evaluate(() => window.swapTimes)).slice(from);
    const periods = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
    const median = periods[Math.floor(periods.length / 2)];
    assert.ok(median >= 29.5 && median < 50, `median frame period ${median.toFixed(2)} ms over ${periods.length} frames`);
    assert.deepEqual(messages, []);
    await page.close();
});

test('shows every centre where the field puts it, with antialiased chords, and goes on drawing', async () => {
    const { page, messages } = await openDrawing();
    const first = await checkPicture(page);
    await page.waitForTimeout(500);
    const second = await checkPicture(page);
    assert.ok(second > first, `step ${first}, then ${second}`);
    assert.deepEqual(messages, []);
    await page.close();
});

test("'x', other keys and the mouse change nothing", async () => {
    const { page, messages } = await openDrawing();
    for (const key of ['x', 'ArrowLeft', 'Space', 'Enter', 'F2'])
        await page.keyboard.press(key);
    for (const button of ['left', 'middle', 'right'])
        await page.mouse.click(300, 200, { button });
    const count = await swapCount(page);
    await waitForSwaps(page, count + 10);
    const state = await shown(page);
    assert.deepEqual(state.visible, ['canvas#quillmere']);
    await checkPicture(page);
    assert.deepEqual(messages, []);
    await page.close();
});

test('a resize stretches the whole field over the new window', async () => {
    const { page, messages } = await openDrawing();
    for (const viewport of [{ width: 700, height: 900 }, { width: 1920, height: 1080 }]) {
        await page.setViewportSize(viewport);
        await waitForSwaps(page, (await swapCount(page)) + 5);
        const state = await shown(page);
        assert.deepEqual(state.pixels, [viewport.width, viewport.height]);
        assert.deepEqual(state.box, state.window);
        await checkPicture(page);
    }
    assert.deepEqual(messages, []);
    await page.close();
});

test('on a high-density screen the field is drawn at one pixel per device pixel', async () => {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 }, deviceScaleFactor: 2 });
    const { page, messages } = await openPage(context, pageUrl);
    await waitForSwaps(page, 5);
    assert.deepEqual((await shown(page)).pixels, [1600, 1200]);
    await checkPicture(page, 2);
    assert.deepEqual(messages, []);
    await context.close();
});

for (const key of ['q', 'Q', 'Escape']) {
    test(`'${key}' ends the drawing: no more frames, and the page says so`, async () => {
        const { page, messages } = await openDrawing();
        await page.keyboard.press(key);
        await page.waitForTimeout(200);
        const count = await swapCount(page);
        await page.waitForTimeout(500);
        assert.equal(await swapCount(page), count, 'frames after the end');
        const state = await shown(page);
        assert.deepEqual(state.visible, ['p#ended']);
        assert.match(await page.textContent('#ended'), /Quillmere has ended/);
        assert.deepEqual(messages, []);
        await page.close();
    });
}

test("the frame log prints the golden record in Chromium's own wasm engine", async () => {
    const host = path.join(work, 'frame_log.html');
    fs.writeFileSync(host, `<!doctype html><title>frame log</title><script>
        var lines = [];
        var Module = { print: line => lines.push(line), printErr: line => lines.push('stderr: ' + line),
                       onExit: status => { window.exitStatus = status; } };
        </script><script src="${pathToFileURL(process.env.FRAME_LOG).href}"></script>`);
    const page = await browser.newPage();
    await page.goto(pathToFileURL(host).href);
    await page.waitForFunction(() => window.exitStatus !== undefined, null, { timeout: 120000 });
    const result = await page.evaluate(async () => {
        const text = new TextEncoder().encode(lines.join('\n') + '\n');
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', text));
        return { status: window.exitStatus, lines: lines.length, digest: Array.from(digest, b => b.toString(16).padStart(2, '0')).join('') };
    });
    const golden = execFileSync('xz', ['-dc', process.env.GOLDEN_FRAMES], { maxBuffer: 1 << 28 });
    assert.equal(result.status, 0);
    assert.equal(result.lines, golden.toString().split('\n').length - 1);
    assert.equal(result.digest, crypto.createHash('sha256').update(golden).digest('hex'));
    await page.close();
});
