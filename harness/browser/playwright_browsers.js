// Debian's Chromium (over its DevTools protocol) and Firefox ESR (over
// WebDriver BiDi), headless, both driven by playwright-core.
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { chromium, firefox } = require('playwright-core');
const { watchPage, strayRequests } = require('./page_watcher.js');

// The browser named by VARIABLE, else the first of NAMES on PATH.
function findBrowser(variable, names, packageName) {
    if (process.env[variable])
        return process.env[variable];
    for (const folder of (process.env.PATH || '').split(path.delimiter))
        for (const name of names) {
            const candidate = path.join(folder, name);
            if (fs.existsSync(candidate))
                return candidate;
        }
    throw new Error(`no ${names[0]} on PATH: install Debian's ${packageName}, or set ${variable}`);
}

class Page {
    constructor(page, context) {
        this.page = page;
        this.context = context;
        this.messages = [];
        this.requests = [];
        page.on('console', message => this.messages.push(`${message.type()}: ${message.text()}`));
        page.on('pageerror', error => this.messages.push(`uncaught: ${error.message}`));
        page.on('request', request => this.requests.push(request.url()));
    }

    get size() { return this.page.viewportSize(); }
    evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
    waitFor(fn, arg, timeout) { return this.page.waitForFunction(fn, arg, { timeout }); }
    press(key) { return this.page.keyboard.press(key); }
    click(x, y, button = 'left') { return this.page.mouse.click(x, y, { button }); }
    tap(x, y) { return this.page.touchscreen.tap(x, y); }
    resize(width, height) { return this.page.setViewportSize({ width, height }); }
    // No style put in to hide the caret: the page's policy would block it.
    async screenshot() {
        if (!this.devtools)
            return this.page.screenshot({ caret: 'initial' });
        const { data } = await this.devtools.send('Page.captureScreenshot', { format: 'png' });
        return Buffer.from(data, 'base64');
    }

    async problems(alsoAllowed = []) {
        const blocked = await this.page.evaluate(() => window.pageProblems);
        const problems = [...this.messages, ...blocked, ...strayRequests([this.page.url(), ...alsoAllowed], this.requests)];
        return this.driversOwn ? this.driversOwn(problems) : problems;
    }

    // These drivers' tabs never leave sight: the page is told it is hidden,
    // as a browser tells a page behind another tab.
    hide() { return this.page.evaluate(() => {
        for (const [name, value] of [['hidden', true], ['visibilityState', 'hidden']])
            Object.defineProperty(document, name, { configurable: true, get: () => value });
        document.dispatchEvent(new Event('visibilitychange'));
    }); }
    show() { return this.page.evaluate(() => {
        delete document.hidden;
        delete document.visibilityState;
        document.dispatchEvent(new Event('visibilitychange'));
    }); }

    close() { return this.context.close(); }
}

function wrap(browser, extra) {
    return {
        can: extra.can,
        watched: file => file, // every page and frame is watched already
        // A context of its own for each page, with its size and density.
        async open(url, { width = 1280, height = 800, pixelRatio = 1, mobile = false, before } = {}) {
            const context = await browser.newContext({
                viewport: { width, height }, deviceScaleFactor: pixelRatio,
                ...(mobile ? { isMobile: true, hasTouch: true } : {}),
            });
            const page = await context.newPage();
            const opened = new Page(page, context);
            Object.assign(opened, extra.pageExtras(opened));
            await page.addInitScript(watchPage, false);
            if (before)
                await page.addInitScript(before);
            await page.goto(url);
            return opened;
        },
        close: () => browser.close(),
    };
}

// Software rendering, as on a machine without a GPU, in plain sRGB, so that a
// screenshot holds the very greys the page drew.
async function launchChromium() {
    const browser = await chromium.launch({
        executablePath: findBrowser('CHROMIUM', ['chromium', 'chromium-browser', 'google-chrome'], 'chromium'),
        args: ['--disable-gpu', '--disable-quic', '--force-color-profile=srgb'],
    });
    return wrap(browser, {
        can: { phone: true, mobile: true, pixelRatioChange: true, fractionalPixelRatio: true, pdf: true,
            hide: 'told it is hidden' },
        pageExtras: opened => ({
            pdf: ({ landscape }) => opened.page.pdf({ format: 'A4', landscape }),
            // A move to a screen of another density; playwright knows
            // nothing of it, so screenshots then go through DevTools too.
            async setPixelRatio(pixelRatio) {
                opened.devtools = await opened.context.newCDPSession(opened.page);
                const { width, height } = opened.size;
                await opened.devtools.send('Emulation.setDeviceMetricsOverride',
                    { width, height, deviceScaleFactor: pixelRatio, mobile: false });
            },
        }),
    });
}

async function launchFirefox() {
    const browser = await firefox.launch({
        channel: 'moz-firefox',
        executablePath: findBrowser('FIREFOX', ['firefox-esr', 'firefox'], 'firefox-esr'),
    });
    return wrap(browser, {
        can: { phone: true, mobile: false, pixelRatioChange: false, fractionalPixelRatio: true, pdf: false,
            hide: 'told it is hidden' },
        pageExtras: opened => {
            // Playwright puts a style, 'body {}', into the page before each
            // screenshot in Firefox; the policy's reports of it are the
            // driver's, one of each kind a screenshot.
            let screenshots = 0;
            const screenshot = opened.screenshot.bind(opened);
            const stylesHash = `'sha256-${crypto.createHash('sha256').update('body {}').digest('base64')}'`;
            return {
                screenshot: () => (++screenshots, screenshot()),
                driversOwn: problems => {
                    let blocked = screenshots;
                    return problems.filter(problem => !problem.includes(stylesHash) &&
                        !(problem === 'blocked by the policy (style-src-elem): inline' && blocked-- > 0));
                },
            };
        },
    });
}

module.exports = { launchChromium, launchFirefox };
