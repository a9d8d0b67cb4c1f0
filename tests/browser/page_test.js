// The page as a visitor meets it, in the browser engine BROWSER_ENGINE names
// (chromium, firefox or webkit): opened from disk, it loads silently under its
// own policy, asks for nothing outside itself, fills the window, animates at
// the timer's pace, shows every centre where the field puts it with
// antialiased chords, ignores other keys and the mouse, re-fits on a resize
// or a new pixel ratio, rests out of sight, says so where it cannot run,
// prints whole, and ends on 'q', 'Q' or Esc; axe-core finds nothing to mend;
// and the frame log, run in the engine's own wasm, prints the golden bits.
// A page that cannot start fails every test at once, saying why.
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { pathToFileURL } = require('node:url');
const { launch } = require('../../harness/browser/browsers.js');

const pageFile = process.env.QUILLMERE_PAGE;
const pageUrl = pathToFileURL(pageFile).href;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmere-page-'));
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
let browser;

before(async () => {
    browser = await launch(process.env.BROWSER_ENGINE);
    const page = await openDrawing();
    await assertQuiet(page);
    await page.close();
});
after(async () => {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
});

const swapCount = page => page.evaluate(() => window.swapTimes.length);

// Until the page has drawn COUNT frames; at once, with what the page said,
// when it reports a problem first.
async function waitForSwaps(page, count, timeout = 20000) {
    for (const until = Date.now() + timeout; ; await sleep(50)) {
        const drawn = await swapCount(page);
        if (drawn >= count)
            return;
        const problems = await page.problems();
        if (problems.length > 0)
            assert.fail(`${drawn} of ${count} frames drawn, and then: ${problems.join('; ')}`);
        if (Date.now() > until)
            assert.fail(`${drawn} of ${count} frames drawn in ${timeout} ms`);
    }
}

async function openDrawing(options, file = pageFile) {
    const page = await browser.open(pathToFileURL(file).href, options || {});
    try {
        await waitForSwaps(page, 3);
    } catch (failure) {
        await page.close();
        throw failure;
    }
    return page;
}

// Nothing printed, thrown or blocked, and no request but for the page itself.
async function assertQuiet(page, alsoAllowed) {
    assert.deepEqual(await page.problems(alsoAllowed), []);
}

// The display tests' picture check on a screenshot (a PNG): the step it
// shows, or a failure that says what is wrong.
function stepShown(shot) {
    const png = path.join(work, 'shot.png'), pixels = path.join(work, 'shot.rgb');
    fs.writeFileSync(png, shot);
    const [width, height] = [shot.readUInt32BE(16), shot.readUInt32BE(20)]; // from the PNG's header
    execFileSync('convert', [png, '-depth', '8', `rgb:${pixels}`]);
    let report;
    try {
        report = execFileSync(process.execPath, [process.env.PICTURE_CHECK, width, height, pixels], { encoding: 'utf8' });
    } catch (failure) {
        assert.fail(`the ${width}x${height} screenshot: ${failure.stdout}${failure.stderr}`);
    }
    return Number(/^step (\d+)/.exec(report)[1]);
}
const checkPicture = async page => stepShown(await page.screenshot());

// What the window shows: the elements with something to see (a leaf larger
// than the 1x1 box that keeps the heading for screen readers alone).
const shownIn = () => {
    const canvas = document.querySelector('canvas');
    const box = canvas.getBoundingClientRect();
    const visible = [...document.body.querySelectorAll('*')].filter(e => {
        const rect = e.getBoundingClientRect();
        return e.children.length === 0 && rect.width > 1 && rect.height > 1;
    });
    return {
        title: document.title,
        box: [box.left, box.top, box.width, box.height],
        window: [0, 0, innerWidth, innerHeight],
        pixels: [canvas.width, canvas.height],
        visible: visible.map(e => e.tagName.toLowerCase() + (e.id ? '#' + e.id : '')),
    };
};
const shown = page => page.evaluate(shownIn);

async function assertFitted(page, pixelsPerPoint) {
    const state = await shown(page);
    assert.deepEqual(state.box, state.window);
    assert.deepEqual(state.pixels, [page.size.width * pixelsPerPoint, page.size.height * pixelsPerPoint]);
}

async function assertEnded(page) {
    await sleep(200);
    const count = await swapCount(page);
    await sleep(500);
    assert.equal(await swapCount(page), count, 'frames after the end');
    const state = await shown(page);
    assert.deepEqual(state.visible, ['span#ended']);
    assert.match(await page.evaluate(() => document.getElementById('ended').textContent), /Quillmere has ended/);
}

test('opens from disk silently, titled "Quillmere", the drawing alone over the whole window', async () => {
    const page = await openDrawing();
    await waitForSwaps(page, 20);
    const state = await shown(page);
    assert.equal(state.title, 'Quillmere');
    assert.deepEqual(state.visible, ['canvas#quillmere']);
    await assertFitted(page, 1);
    await assertQuiet(page);
    await page.close();
});

// What the page says of itself: its comments, wherever they stand, its
// icon, and the encoding the browser read it in.
const namesIn = () => {
    const walker = document.createTreeWalker(document, NodeFilter.SHOW_COMMENT);
    const comment = [];
    while (walker.nextNode())
        comment.push(walker.currentNode.data);
    return { comment, icon: document.querySelector('link[rel="icon"]').href, encoding: document.characterSet,
        description: document.querySelector('meta[name="description"]').content };
};

test('names itself: its release, copyright, licence and notices, and the icon', async () => {
    const page = await openDrawing();
    const { comment, icon } = await page.evaluate(namesIn);
    const project = path.join(__dirname, '../..');
    const read = file => fs.readFileSync(path.join(project, file), 'utf8');
    assert.equal(comment.length, 1, 'one comment, the notices');
    const release = read('NEWS').split('\n')[0].replace(/^Quillmere /, '');
    assert.ok(comment[0].startsWith(`\nQuillmere ${release}: `), comment[0].slice(0, 80));
    assert.match(comment[0], new RegExp(read('LICENSE').match(/^Copyright .*$/m)[0].replace(/[()]/g, '\\$&')));
    const licence = read('LICENSE');
    assert.ok(comment[0].includes(licence.slice(licence.indexOf('Permission is hereby granted')).trim()), 'the licence in full');
    for (const part of ['Emscripten Authors', 'musl', 'libc++'])
        assert.ok(comment[0].includes(part), `no notice of ${part}`);
    const png = fs.readFileSync(process.env.QUILLMERE_ICON);
    assert.equal(icon, `data:image/png;base64,${png.toString('base64')}`);
    await assertQuiet(page);
    await page.close();
});

// A machine busy with other work can starve the browser for a while: the
// pace is taken over up to three windows of two seconds, and one must hold.
test("animates at the timer's pace: a frame every 30 ms and the time it takes to draw", async () => {
    const page = await openDrawing();
    const medians = [];
    let paced = false;
    while (!paced && medians.length < 3) {
        const from = await swapCount(page);
        await sleep(2000);
        const times = (await page.evaluate(() => window.swapTimes)).slice(from);
        const periods = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
        const median = periods[Math.floor(periods.length / 2)];
        medians.push(`${median.toFixed(2)} ms over ${periods.length} frames`);
        // Firefox and WebKit round their timers to whole milliseconds.
        paced = median >= 29 && median < 50;
    }
    assert.ok(paced, `median frame periods ${medians.join(', ')}`);
    await assertQuiet(page);
    await page.close();
});

test('shows every centre where the field puts it, with antialiased chords, and goes on drawing', async () => {
    const page = await openDrawing();
    const first = await checkPicture(page);
    await sleep(500);
    const second = await checkPicture(page);
    assert.ok(second > first, `step ${first}, then ${second}`);
    await assertQuiet(page);
    await page.close();
});

// Keys the drawing ignores, 'q' with a modifier among them (Ctrl+Q is a
// browser's own), and the mouse: each changes nothing, and each is left to
// the browser, its default not prevented.
test("other keys, 'q' with Ctrl, Alt or Meta, and the mouse change nothing and are left to the browser", async () => {
    const page = await openDrawing();
    await page.evaluate(() => {
        window.seenByTheBrowser = [];
        for (const type of ['keydown', 'mousedown'])
            addEventListener(type, event => window.seenByTheBrowser.push(
                `${type} ${event.key ?? event.button}${event.defaultPrevented ? ', its default prevented' : ''}`));
    });
    const keys = ['x', 'ArrowLeft', 'Space', 'Enter', 'F2', 'Control+q', 'Alt+q', 'Meta+q'];
    for (const key of keys)
        await page.press(key);
    for (const button of ['left', 'middle', 'right'])
        await page.click(300, 200, button);
    await waitForSwaps(page, (await swapCount(page)) + 10);
    assert.deepEqual((await shown(page)).visible, ['canvas#quillmere']);
    await checkPicture(page);
    const seen = await page.evaluate(() => window.seenByTheBrowser);
    assert.deepEqual(seen.filter(event => event.endsWith('prevented')), [], 'taken from the browser');
    for (const event of ['keydown x', 'keydown q', 'keydown F2', 'mousedown 0', 'mousedown 2'])
        assert.ok(seen.includes(event), `${event} not seen, of ${seen.join('; ')}`);
    assert.equal(seen.filter(event => event === 'keydown q').length, 3, seen.join('; '));
    await assertQuiet(page);
    await page.close();
});

test('a resize stretches the whole field over the new window', async () => {
    const page = await openDrawing();
    for (const [width, height] of [[700, 900], [1920, 1080]]) {
        await page.resize(width, height);
        await waitForSwaps(page, (await swapCount(page)) + 5);
        await assertFitted(page, 1);
        await checkPicture(page);
    }
    await assertQuiet(page);
    await page.close();
});

// A PDF's pages, and the size each of its pictures is drawn at: the scale of
// the last matrix set before a form draws it.
function pdfImages(pdf) {
    const text = pdf.toString('latin1');
    const pages = (text.match(/\/Type\s*\/Page[^s]/g) || []).length;
    const objects = [...text.matchAll(/(\d+) 0 obj\s*<<((?:(?!endobj)[^])*?)>>\s*stream\r?\n([^]*?)endstream/g)];
    const pictures = new Set(objects.filter(([, , dictionary]) => /\/Subtype\s*\/Image/.test(dictionary)).map(([, number]) => number));
    const images = [];
    for (const [, , dictionary, body] of objects) {
        const names = [...dictionary.matchAll(/\/(\w+) (\d+) 0 R/g)].filter(([, , number]) => pictures.has(number)).map(([, name]) => name);
        if (names.length === 0)
            continue;
        const content = require('node:zlib').inflateSync(Buffer.from(body, 'latin1')).toString('latin1');
        for (const [, a, b, c, d, name] of content.matchAll(/([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+[-\d.]+\s+[-\d.]+\s+cm\s(?:(?!\scm\s)[^])*?\/(\w+)\s+Do\b/g))
            if (names.includes(name))
                images.push({ width: Math.hypot(a, b), height: Math.hypot(c, d) });
    }
    return { pages, images };
}

test('on a high-density screen the field is drawn at one pixel per device pixel', async () => {
    const page = await openDrawing({ width: 800, height: 600, pixelRatio: 2 });
    await waitForSwaps(page, 5);
    await assertFitted(page, 2);
    await checkPicture(page);
    await assertQuiet(page);
    await page.close();
});

test('a move to a screen of another density alone re-fits the canvas to its device pixels', async t => {
    if (!browser.can.pixelRatioChange)
        return t.skip('this driver cannot change the pixel ratio of an open page');
    const page = await openDrawing({ width: 800, height: 600 });
    await page.setPixelRatio(2);
    await waitForSwaps(page, (await swapCount(page)) + 3);
    await assertFitted(page, 2);
    await checkPicture(page);
    await assertQuiet(page);
    await page.close();
});

test("on a phone's screen, upright and on its side, it fills the viewport and ignores taps", async t => {
    if (!browser.can.phone)
        return t.skip("this browser's window is wider than a phone's screen");
    const mobile = browser.can.mobile; // else a window of a phone's size and density
    const page = await openDrawing({ width: 390, height: 844, pixelRatio: 3, mobile });
    await assertFitted(page, 3);
    if (mobile)
        for (let i = 0; i < 3; ++i)
            await page.tap(195, 400);
    await page.resize(844, 390);
    await waitForSwaps(page, (await swapCount(page)) + 5);
    await assertFitted(page, 3);
    await checkPicture(page);
    assert.deepEqual((await shown(page)).visible, ['canvas#quillmere']);
    await assertQuiet(page);
    await page.close();
});

test('out of sight it rests, and back in sight it goes on with the frames that would have followed', async () => {
    const page = await openDrawing();
    const shot = await page.screenshot(); // checked once out of sight: the check takes a while
    await page.hide();
    await sleep(300);
    const hiddenFrom = await swapCount(page);
    await sleep(3000);
    assert.equal(await swapCount(page), hiddenFrom, `frames drawn out of sight (${browser.can.hide})`);
    const before = stepShown(shot);
    await page.show();
    await waitForSwaps(page, hiddenFrom + 3);
    // Drawn on through the 3.3 s it was away, it would be some 110 steps on.
    const after = await checkPicture(page);
    assert.ok(after > before && after < before + 50, `step ${before} before, ${after} back in sight`);
    await assertQuiet(page);
    await page.close();
});

// A 1920x1080 laptop screen at Windows' usual 125% and 150%. The engine's
// screenshot is its device pixels: Chromium's emulated ratios leave
// devicePixelContentBoxSize in CSS pixels, so that is no measure here.
test('at the fractional pixel ratios of laptop screens the canvas has every device pixel of its box', async t => {
    if (!browser.can.fractionalPixelRatio)
        return t.skip('this engine scales its pages by whole numbers only');
    for (const [pixelRatio, width, height] of [[1.25, 1536, 864], [1.5, 1280, 720]]) {
        const page = await openDrawing({ width, height, pixelRatio });
        const shot = await page.screenshot();
        const device = [shot.readUInt32BE(16), shot.readUInt32BE(20)];
        assert.deepEqual((await shown(page)).pixels, device, `at ${pixelRatio}`);
        await checkPicture(page);
        await assertQuiet(page);
        await page.close();
    }
});

// Removed from the window, or refused by the host's policy (no
// 'wasm-unsafe-eval'): Chromium and Firefox report that block themselves,
// and Firefox the runtime's failure after it too, so there the console may
// speak of WebAssembly, and of nothing else.
test('without WebAssembly, or refused it, it says this browser cannot run it, in place of the drawing', async () => {
    const site = path.join(work, 'refused');
    fs.mkdirSync(site, { recursive: true });
    fs.copyFileSync(browser.watched(pageFile), path.join(site, 'quillmere.html'));
    const server = await serve(site, { 'Content-Security-Policy': "script-src 'unsafe-inline'" });
    const cases = [
        { url: pageUrl, before: () => { delete globalThis.WebAssembly; }, why: /which this browser has turned off or lacks\.$/ },
        { url: `${server.url}/quillmere.html`, why: /which this browser could not start \(.+\)\.$/, refused: true },
    ];
    for (const { url, before, why, refused } of cases) {
        const page = await browser.open(url, { before });
        await page.waitFor(() => !document.getElementById('cannot-run').hidden, null, 10000);
        await sleep(500);
        assert.deepEqual((await shown(page)).visible, ['span#cannot-run']);
        assert.ok(await page.evaluate(() => document.getElementById('cannot-run').closest('[role=status]') !== null),
            'the note is not announced');
        assert.match(await page.evaluate(() => document.getElementById('cannot-run').textContent),
            /^This browser cannot run Quillmere: the drawing is made with WebAssembly, /);
        assert.match(await page.evaluate(() => document.getElementById('cannot-run').textContent), why);
        const problems = await page.problems([url]);
        assert.deepEqual(refused ? problems.filter(problem => !/wasm|WebAssembly/.test(problem)) : problems, []);
        await page.close();
    }
    server.close();
});

test('printed, the drawing keeps its shape on one page of either orientation', async t => {
    if (!browser.can.pdf)
        return t.skip("this engine's driver cannot print to a file");
    const page = await openDrawing({ width: 1280, height: 800 });
    for (const [orientation, landscape] of [['portrait', false], ['landscape', true]]) {
        const drawn = pdfImages(await page.pdf({ landscape }));
        assert.equal(drawn.pages, 1, `${orientation}: pages`);
        assert.equal(drawn.images.length, 1, `${orientation}: pictures`);
        const [{ width, height }] = drawn.images;
        assert.ok(Math.abs(width / height - 1280 / 800) < 0.01, `${orientation}: drawn ${width.toFixed(1)} by ${height.toFixed(1)}`);
    }
    await page.close();
});

for (const key of ['q', 'Q', 'Escape']) {
    test(`'${key}' ends the drawing: no more frames, and the page says so`, async () => {
        const page = await openDrawing();
        await page.press(key);
        await assertEnded(page);
        assert.ok(await page.evaluate(() => document.getElementById('ended').closest('[role=status]') !== null),
            'the end note is not announced');
        await assertQuiet(page);
        await page.close();
    });
}

// axe-core's own source, run as a function of the page: the page's policy
// allows no other script, and a driver's own are let through.
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const runAxe = new Function(`${axeSource}
    return axe.run(document).then(results => results.violations.map(violation =>
        violation.id + ': ' + violation.nodes.map(node => node.target.join(' ')).join(', ')));`);

test('axe-core finds nothing to mend, on the drawing or after its end', async () => {
    const page = await openDrawing();
    assert.deepEqual(await page.evaluate(runAxe), [], 'on the drawing');
    await page.press('q');
    await sleep(300);
    assert.deepEqual(await page.evaluate(runAxe), [], 'after the end');
    await page.close();
});

// The response headers the web guide gives a host (its http block).
const hostingHeaders = Object.fromEntries(
    /^```http\n([^]*?)^```/m.exec(fs.readFileSync(path.join(__dirname, '../../docs/web.md'), 'utf8'))[1]
        .trim().split('\n').map(line => line.split(/: (.*)/).slice(0, 2)));

// Serves FOLDER on a free port of this machine, with HEADERS, keeping the
// path of each request.
async function serve(folder, headers = {}) {
    const asked = [];
    const server = http.createServer((request, response) => {
        asked.push(request.url);
        const file = path.join(folder, path.normalize(request.url).replace(/^(\.\.[/\\])+/, ''));
        if (!fs.existsSync(file) || !fs.statSync(file).isFile())
            return response.writeHead(404).end();
        response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', ...headers }).end(fs.readFileSync(file));
    });
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    server.unref(); // a test that fails before its close must not hold the run open
    return { asked, url: `http://127.0.0.1:${server.address().port}`,
        close: () => { server.closeAllConnections?.(); server.close(); } };
}

test("in a 640x360 frame of its own site's page, served with the guide's headers, it fills the frame and waits for its focus", async () => {
    const site = path.join(work, 'site');
    fs.mkdirSync(site, { recursive: true });
    fs.copyFileSync(browser.watched(pageFile), path.join(site, 'quillmere.html'));
    fs.writeFileSync(path.join(site, 'parent.html'), `<!doctype html><html lang="en"><title>parent</title>
        <link rel="icon" href="data:,"><input id="before" autofocus>
        <iframe src="quillmere.html" width="640" height="360" style="border: 0; display: block"></iframe>`);
    fs.copyFileSync(browser.watched(path.join(site, 'parent.html')), path.join(site, 'parent.html'));
    assert.match(hostingHeaders['Content-Security-Policy'], /frame-ancestors/);
    const server = await serve(site, hostingHeaders);
    const page = await browser.open(`${server.url}/parent.html`, { width: 1000, height: 600 });
    await page.waitFor(() => (document.querySelector('iframe').contentWindow.swapTimes || []).length >= 3, null, 20000);
    const frameState = () => page.evaluate(() => {
        const frame = document.querySelector('iframe').contentWindow;
        const canvas = frame.document.querySelector('canvas');
        const box = canvas.getBoundingClientRect();
        return { focus: document.activeElement.id, pixels: [canvas.width, canvas.height],
            box: [box.left, box.top, box.width, box.height], ended: !frame.document.getElementById('ended').hidden,
            problems: frame.pageProblems };
    });
    let state = await frameState();
    assert.deepEqual([state.focus, state.pixels, state.box], ['before', [640, 360], [0, 0, 640, 360]]);
    await page.press('q'); // into the parent's field, not the drawing
    await sleep(300);
    state = await frameState();
    assert.equal(state.ended, false, "'q' typed into the parent ended the drawing");
    await page.click(320, 200); // the frame takes the focus
    await page.press('q');
    await sleep(300);
    state = await frameState();
    assert.equal(state.ended, true, "'q' in the focused frame did not end the drawing");
    assert.deepEqual(state.problems, []);
    await assertQuiet(page, [`${server.url}/quillmere.html`]);
    assert.deepEqual([...new Set(server.asked)].sort(), ['/parent.html', '/quillmere.html']);
    await page.close();
    server.close();
});

test('served as text/html with no charset, as many hosts serve it, its text and notices read as written', async () => {
    const site = path.join(work, 'no-charset');
    fs.mkdirSync(site, { recursive: true });
    fs.copyFileSync(browser.watched(pageFile), path.join(site, 'quillmere.html'));
    const server = await serve(site, { 'Content-Type': 'text/html' });
    const page = await browser.open(`${server.url}/quillmere.html`);
    await waitForSwaps(page, 3);
    const { comment, encoding, description } = await page.evaluate(namesIn);
    const written = fs.readFileSync(pageFile, 'utf8');
    const notices = written.slice(written.indexOf('<!--') + 4, written.indexOf('-->'));
    assert.match(notices, /[^\0-\x7f]/, 'nothing but ASCII in the notices: nothing to misread');
    assert.equal(encoding, 'UTF-8');
    assert.deepEqual(comment, [notices]);
    assert.equal(description, /<meta name="description" content="([^"]*)"/.exec(written)[1]);
    await assertQuiet(page, [`${server.url}/quillmere.html`]);
    await page.close();
    server.close();
});

test("the frame log prints the golden record in the engine's own wasm", async () => {
    const host = path.join(work, 'frame_log.html');
    fs.writeFileSync(host, `<!doctype html><title>frame log</title><script>
        var lines = [];
        var Module = { print: line => lines.push(line), printErr: line => lines.push('stderr: ' + line),
                       onExit: status => { window.exitStatus = status; } };
        </script><script src="${pathToFileURL(process.env.FRAME_LOG).href}"></script>`);
    const page = await browser.open(pathToFileURL(host).href);
    await page.waitFor(() => window.exitStatus !== undefined, null, 120000);
    const result = await page.evaluate(async () => {
        const text = new TextEncoder().encode(window.lines.join('\n') + '\n');
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', text));
        return { status: window.exitStatus, lines: window.lines.length, digest: Array.from(digest, b => b.toString(16).padStart(2, '0')).join('') };
    });
    const golden = execFileSync('xz', ['-dc', process.env.GOLDEN_FRAMES], { maxBuffer: 1 << 28 });
    assert.equal(result.status, 0);
    assert.equal(result.lines, golden.toString().split('\n').length - 1);
    assert.equal(result.digest, crypto.createHash('sha256').update(golden).digest('hex'));
    await page.close();
});

test('a page that cannot start fails these tests at once, saying why', async () => {
    const broken = path.join(work, 'renamed.html');
    fs.writeFileSync(broken, fs.readFileSync(pageFile, 'utf8').replace('id="quillmere"', 'id="renamed"'));
    const started = Date.now();
    await assert.rejects(openDrawing(null, broken), /0 of 3 frames drawn, and then: .*uncaught/);
    assert.ok(Date.now() - started < 10000, `failed after ${Date.now() - started} ms`);
});

test('what these tests listen for is heard: a page that prints, throws, breaks its policy and asks elsewhere', async () => {
    const site = path.join(work, 'broken');
    fs.mkdirSync(site, { recursive: true });
    fs.writeFileSync(path.join(site, 'broken.html'), `<!doctype html><html lang="en"><meta http-equiv="Content-Security-Policy"
        content="default-src 'none'; script-src 'unsafe-inline'; img-src 'self'"><title>broken</title>
        <script>
        console.error('printed by the page');
        setTimeout(() => { throw new Error('thrown by the page'); });
        fetch('http://127.0.0.1:9/blocked').catch(() => {});
        document.documentElement.append(Object.assign(new Image(), { src: 'stray.png' }));
        </script>`);
    fs.copyFileSync(browser.watched(path.join(site, 'broken.html')), path.join(site, 'broken.html'));
    const server = await serve(site);
    const page = await browser.open(`${server.url}/broken.html`);
    await sleep(1000);
    const problems = (await page.problems()).join('\n');
    for (const heard of [/error: printed by the page/, /uncaught: .*thrown by the page/,
        /blocked by the policy \(connect-src\): http:\/\/127.0.0.1:9\/blocked/, /asked for http:.*\/stray.png/])
        assert.match(problems, heard);
    await page.close();
    server.close();
});
