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
const { watchPage, strayRequests } = require('./page_watcher.js');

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

// A driver on a free port, its browsers at pixelRatio, compositing in
// software as Chromium does here (GL on llvmpipe costs far more processor).
async function startDriver(display, pixelRatio) {
    const port = await findFreePort();
    const service = new DriverService('WebKitWebDriver', {
        port, args: [`--port=${port}`], hostname: '127.0.0.1',
        env: { ...process.env, DISPLAY: `:${display}`, GDK_SCALE: String(pixelRatio), WEBKIT_DISABLE_COMPOSITING_MODE: '1' },
    });
    return { service, url: await service.start(5000) };
}

// The names the tests press, in WebDriver's keys.
const keys = { Escape: Key.ESCAPE, Enter: Key.ENTER, Space: ' ', ArrowLeft: Key.ARROW_LEFT, F2: Key.F2,
    Control: Key.CONTROL, Alt: Key.ALT, Meta: Key.META };
const buttons = { left: Button.LEFT, middle: Button.MIDDLE, right: Button.RIGHT };

class Page {
    constructor(driver, url) {
        this.driver = driver;
        this.url = url;
    }

    // The function runs in the page, and its promise, if any, is awaited.
    async evaluate(fn, arg) {
        const { failed, value } = await this.driver.executeAsyncScript(`const done = arguments[1];
            Promise.resolve().then(() => (${fn})(arguments[0])).then(
                value => done({ value }), error => done({ failed: String(error && error.stack || error) }));`,
        arg === undefined ? null : arg);
        if (failed)
            throw new Error(`in the page: ${failed}`);
        return value;
    }

    async waitFor(fn, arg, timeout) {
        const until = Date.now() + timeout;
        while (!(await this.evaluate(fn, arg))) {
            if (Date.now() > until)
                throw new Error(`waited ${timeout} ms for ${fn}`);
            await new Promise(resolve => setTimeout(resolve, 50));
        }
    }

    // A key, or a chord such as 'Control+q': pressed in order, released in reverse.
    async press(key) {
        const values = key.split('+').map(name => keys[name] || name);
        let actions = this.driver.actions();
        for (const value of values)
            actions = actions.keyDown(value);
        for (const value of values.reverse())
            actions = actions.keyUp(value);
        await actions.perform();
    }

    async click(x, y, button = 'left') {
        await this.driver.actions().move({ x, y, origin: Origin.VIEWPORT, duration: 0 })
            .press(buttons[button]).release(buttons[button]).perform();
    }

    // WebDriver sizes the window, toolbar and all: corrected by the frame's share.
    async resize(width, height) {
        const viewport = () => this.evaluate(() => [innerWidth, innerHeight]);
        for (let tries = 0; tries < 3; ++tries) {
            const shown = await viewport();
            if (shown[0] === width && shown[1] === height)
                break;
            const rect = await this.driver.manage().window().getRect();
            await this.driver.manage().window().setRect(
                { x: 0, y: 0, width: rect.width + width - shown[0], height: rect.height + height - shown[1] });
            // The page learns its new size a moment later.
            for (const until = Date.now() + 5000; Date.now() < until;) {
                const now = await viewport();
                if (now[0] !== shown[0] || now[1] !== shown[1])
                    break;
                await new Promise(resolve => setTimeout(resolve, 50));
            }
        }
        this.size = { width, height };
        const shown = await viewport();
        if (shown[0] !== width || shown[1] !== height)
            throw new Error(`the viewport is ${shown.join('x')}, not ${width}x${height}`);
    }

    // A window put out of sight (minimised), and back.
    async hide() { await this.driver.manage().window().minimize(); }
    async show() { await this.driver.manage().window().setRect({ x: 0, y: 0 }); }

    async screenshot() { return Buffer.from(await this.driver.takeScreenshot(), 'base64'); }

    async problems(alsoAllowed = []) {
        const { problems, requests } = await this.evaluate(() => ({
            problems: window.pageProblems,
            requests: performance.getEntriesByType('resource').map(entry => entry.name),
        }));
        return [...problems, ...strayRequests([this.url, ...alsoAllowed], requests)];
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
    copies = copies || fs.mkdtempSync(path.join(os.tmpdir(), 'quillmere-webkit-'));
    const copy = path.join(copies, String(fs.readdirSync(copies).length));
    fs.mkdirSync(copy);
    const watcher = `<script>(${watchPage})(true);${before ? `(${before})();` : ''}</script>`;
    const page = fs.readFileSync(file, 'utf8');
    const first = /<meta http-equiv="Content-Security-Policy"|<title>|<script/.exec(page);
    fs.writeFileSync(path.join(copy, path.basename(file)), page.slice(0, first.index) + watcher + page.slice(first.index));
    return path.join(copy, path.basename(file));
}
const watchedUrl = (url, before) =>
    url.startsWith('file:') ? pathToFileURL(watchedCopy(fileURLToPath(url), before)).href : url;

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
            if (started.page)
                await started.page.close().catch(() => {});
            const driver = await new Builder().usingServer(started.url).withCapabilities({ browserName: 'MiniBrowser' }).build();
            const page = started.page = new Page(driver, watchedUrl(url, before));
            await driver.manage().setTimeouts({ script: 50000 });
            await driver.get('about:blank');
            await page.resize(width, height);
            await driver.get(page.url);
            return page;
        },
        // Each driver's session first: a driver with one open does not end.
        async close() {
            for (const starting of drivers.values()) {
                const started = await starting;
                if (started.page)
                    await started.page.close().catch(() => {});
                await started.service.kill();
            }
            xvfb.child.kill();
            if (copies)
                fs.rmSync(copies, { recursive: true, force: true });
        },
    };
}

module.exports = { launchWebKit };
