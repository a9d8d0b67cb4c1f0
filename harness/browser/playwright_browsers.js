// Debian's Chromium (over its DevTools protocol) and Firefox ESR (over
// WebDriver BiDi), headless, both driven by playwright-core.
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { chromium, firefox } = require('playwright-core');
const { watchPage, problemsOf } = require('./page_watcher.js');

// The browser named by VARIABLE, else the first of NAMES on PATH.
function findBrowser(variable, names) {
    const onPath = (process.env.PATH || '').split(path.delimiter).flatMap(folder => names.map(name => path.join(folder, name)));
    const found = process.env[variable] || onPath.find(candidate => fs.existsSync(candidate));
    if (!found)
        throw new Error(`no ${names[0]} on PATH: install Debian's ${names[0]}, or set ${variable}`);
    return found;
}

// Headless tabs never leave sight: the page is told it is hidden or shown,
// as a browser tells a page behind another tab.
function tellHidden(hidden) {
    delete document.hidden;
    delete document.visibilityState;
    if (hidden)
        Object.defineProperties(document, { hidden: { value: true, configurable: true },
            visibilityState: { value: 'hidden', configurable: true } });
    document.dispatchEvent(new Event('visibilitychange'));
}

class Page {
    constructor(page) {
        this.page = page;
        this.messages = [];
        this.requests = [];
        this.screenshots = 0;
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
    hide() { return this.page.evaluate(tellHidden, true); }
    show() { return this.page.evaluate(tellHidden, false); }
    // No style put in to hide the caret: the page's policy would block it.
    screenshot() {
        ++this.screenshots;
        return this.page.screenshot({ caret: 'initial' });
    }

    async problems(alsoAllowed = []) {
        const kept = [...this.messages, ...await this.page.evaluate(() => window.pageProblems)];
        const problems = problemsOf(kept, [this.page.url(), ...alsoAllowed], this.requests);
        return this.driversOwn ? this.driversOwn(problems) : problems;
    }

    close() { return this.page.context().close(); }
}

function wrap(browser, { can, pageExtras }) {
    return {
        can: { ...can, hide: 'told it is hidden' },
        watched: file => file, // every page and frame is watched already
        async open(url, { width = 1280, height = 800, pixelRatio = 1, mobile, before } = {}) {
            const context = await browser.newContext({
                viewport: { width, height }, deviceScaleFactor: pixelRatio, isMobile: mobile, hasTouch: mobile });
            const page = await context.newPage();
            const opened = new Page(page);
            Object.assign(opened, pageExtras(opened));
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
        executablePath: findBrowser('CHROMIUM', ['chromium', 'chromium-browser', 'google-chrome']),
        args: ['--disable-gpu', '--disable-quic', '--force-color-profile=srgb'],
    });
    return wrap(browser, {
        can: { phone: true, mobile: true, pixelRatioChange: true, fractionalPixelRatio: true, pdf: true },
        pageExtras: opened => ({
            pdf: ({ landscape }) => opened.page.pdf({ format: 'A4', landscape }),
            // Playwright knows no change of density: DevTools makes it, and
            // takes the screenshots from then on.
            async setPixelRatio(pixelRatio) {
                const devtools = await opened.page.context().newCDPSession(opened.page);
                const { width, height } = opened.size;
                await devtools.send('Emulation.setDeviceMetricsOverride',
                    { width, height, deviceScaleFactor: pixelRatio, mobile: false });
                opened.screenshot = async () =>
                    Buffer.from((await devtools.send('Page.captureScreenshot', { format: 'png' })).data, 'base64');
            },
        }),
    });
}

async function launchFirefox() {
    const stylesHash = `'sha256-${crypto.createHash('sha256').update('body {}').digest('base64')}'`;
    const browser = await firefox.launch({
        channel: 'moz-firefox',
        executablePath: findBrowser('FIREFOX', ['firefox-esr', 'firefox']),
    });
    return wrap(browser, {
        can: { phone: true, mobile: false, pixelRatioChange: false, fractionalPixelRatio: true, pdf: false },
        // Playwright puts the style 'body {}' into the page for each
        // screenshot: the policy's reports of it, one of each kind a
        // screenshot, are the driver's.
        pageExtras: opened => ({
            driversOwn: problems => {
                let blocked = opened.screenshots;
                return problems.filter(problem => !problem.includes(stylesHash) &&
                    !(problem === 'blocked by the policy (style-src-elem): inline' && blocked-- > 0));
            },
        }),
    });
}

module.exports = { launchChromium, launchFirefox };
