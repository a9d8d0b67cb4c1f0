// Debian's WebKitGTK: MiniBrowser under WebKitWebDriver on an Xvfb display
// of its own, through selenium-webdriver; each page a session of its own.
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { fileURLToPath, pathToFileURL } = require('node:url');
const { Builder, Button, Key, Origin } = require('selenium-webdriver');
const { DriverService } = require('selenium-webdriver/remote');
const { findFreePort } = require('selenium-webdriver/net/portprober');
const { watchPage, problemsOf } = require('./page_watcher.js');

// An X server (harness/virtual-screen), which prints its display once ready.
function startDisplay() {
    return new Promise((resolve, reject) => {
        const child = spawn(path.join(__dirname, '..', 'virtual-screen'), ['3000x2000'], { stdio: ['ignore', 'pipe', 'ignore'] });
        let said = '';
        child.stdout.on('data', chunk => {
            said += chunk;
            if (said.endsWith('\n'))
                resolve({ child, display: said.trim() });
        });
        child.on('error', reject);
        child.on('exit', code => reject(new Error(`the virtual screen ended (${code}) before it was ready`)));
    });
}

// A driver on a free port for browsers at pixelRatio, compositing in
// software: GL on llvmpipe costs far more processor.
async function startDriver(display, pixelRatio) {
    const port = await findFreePort();
    const service = new DriverService('WebKitWebDriver', {
        port, args: [`--port=${port}`], hostname: '127.0.0.1',
        env: { ...process.env, DISPLAY: `:${display}`, GDK_SCALE: String(pixelRatio), WEBKIT_DISABLE_COMPOSITING_MODE: '1' },
    });
    return { service, url: await service.start(5000) };
}

// Whether CHECK comes true within TIMEOUT ms, asked every 50 ms.
async function poll(check, timeout) {
    const until = Date.now() + timeout;
    while (!(await check())) {
        if (Date.now() > until)
            return false;
        await new Promise(resolve => setTimeout(resolve, 50));
    }
    return true;
}

// A key's WebDriver name ('ArrowLeft': ARROW_LEFT), or the character.
const keyOf = name => Key[name.replace(/(?<=.)(?=[A-Z])/g, '_').toUpperCase()] ?? name;

class Page {
    constructor(driver, url) {
        this.driver = driver;
        this.url = url;
    }

    // FN runs in the page; its promise, if any, is awaited.
    async evaluate(fn, arg) {
        const { failed, value } = await this.driver.executeAsyncScript(`const done = arguments[1];
            Promise.resolve().then(() => (${fn})(arguments[0])).then(
                value => done({ value }), error => done({ failed: String(error?.stack || error) }));`, arg ?? null);
        if (failed)
            throw new Error(`in the page: ${failed}`);
        return value;
    }

    async waitFor(fn, arg, timeout) {
        if (!(await poll(() => this.evaluate(fn, arg), timeout)))
            throw new Error(`waited ${timeout} ms for ${fn}`);
    }

    // A key, or a chord such as 'Control+q': pressed in order, released in reverse.
    press(key) {
        const values = key.split('+').map(keyOf);
        const actions = this.driver.actions();
        values.forEach(value => actions.keyDown(value));
        values.reverse().forEach(value => actions.keyUp(value));
        return actions.perform();
    }

    click(x, y, button = 'left') {
        const pressed = Button[button.toUpperCase()];
        return this.driver.actions().move({ x, y, origin: Origin.VIEWPORT, duration: 0 })
            .press(pressed).release(pressed).perform();
    }

    get window() { return this.driver.manage().window(); }

    // WebDriver sizes the window, toolbar and all: corrected by the frame's
    // share once the page has learnt each new size.
    async resize(width, height) {
        const viewport = () => this.evaluate(() => [innerWidth, innerHeight]);
        for (let tries = 0; tries < 3; ++tries) {
            const shown = await viewport();
            if (shown[0] === width && shown[1] === height)
                break;
            const rect = await this.window.getRect();
            await this.window.setRect(
                { x: 0, y: 0, width: rect.width + width - shown[0], height: rect.height + height - shown[1] });
            await poll(async () => String(await viewport()) !== String(shown), 5000);
        }
        this.size = { width, height };
        const shown = await viewport();
        if (shown[0] !== width || shown[1] !== height)
            throw new Error(`the viewport is ${shown.join('x')}, not ${width}x${height}`);
    }

    hide() { return this.window.minimize(); }
    show() { return this.window.setRect({ x: 0, y: 0 }); }

    async screenshot() { return Buffer.from(await this.driver.takeScreenshot(), 'base64'); }

    async problems(alsoAllowed = []) {
        const [kept, requests] = await this.evaluate(() =>
            [window.pageProblems, performance.getEntriesByType('resource').map(entry => entry.name)]);
        return problemsOf(kept, [this.url, ...alsoAllowed], requests);
    }

    async close() {
        if (!this.closed)
            await this.driver.quit();
        this.closed = true;
    }
}

// The driver hears no console: each page is opened as a copy with the
// watcher first, before the page's policy, which then applies to the rest.
let copies;
function watchedCopy(file, before) {
    copies ??= fs.mkdtempSync(path.join(os.tmpdir(), 'quillmere-webkit-'));
    const copy = path.join(fs.mkdtempSync(path.join(copies, 'page-')), path.basename(file));
    const watcher = `<script>(${watchPage})(true);${before ? `(${before})();` : ''}</script>`;
    const page = fs.readFileSync(file, 'utf8');
    const first = /<meta http-equiv="Content-Security-Policy"|<title>|<script/.exec(page).index;
    fs.writeFileSync(copy, page.slice(0, first) + watcher + page.slice(first));
    return copy;
}

const endSession = started => started.page?.close().catch(() => {});

async function launchWebKit() {
    const xvfb = await startDisplay();
    const drivers = new Map(); // one for each pixel ratio
    const driverFor = pixelRatio => {
        if (!drivers.has(pixelRatio))
            drivers.set(pixelRatio, startDriver(xvfb.display, pixelRatio));
        return drivers.get(pixelRatio);
    };
    return {
        // MiniBrowser's window is never narrower than its toolbar (447 points).
        can: { phone: false, mobile: false, pixelRatioChange: false, fractionalPixelRatio: false, pdf: false,
            hide: 'minimised' },
        watched: file => watchedCopy(file),
        async open(url, { width = 1280, height = 800, pixelRatio = 1, before } = {}) {
            const started = await driverFor(pixelRatio);
            // A driver holds one session: one a failed test left goes first.
            await endSession(started);
            const driver = await new Builder().usingServer(started.url)
                .withCapabilities({ browserName: 'MiniBrowser', timeouts: { script: 50000 } }).build();
            const watched = url.startsWith('file:') ? pathToFileURL(watchedCopy(fileURLToPath(url), before)).href : url;
            const page = started.page = new Page(driver, watched);
            await driver.get('about:blank');
            await page.resize(width, height);
            await driver.get(page.url);
            return page;
        },
        // Each driver's session first: a driver with one open does not end.
        async close() {
            for (const starting of drivers.values()) {
                const started = await starting;
                await endSession(started);
                await started.service.kill();
            }
            xvfb.child.kill();
            if (copies)
                fs.rmSync(copies, { recursive: true, force: true });
        },
    };
}

module.exports = { launchWebKit };
