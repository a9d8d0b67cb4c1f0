// The three browser engines behind one small interface, for the page's tests
// and its benchmark, each from Debian's own package (no browser is downloaded):
//
//   const browser = await launch('chromium' | 'firefox' | 'webkit');
//   const page = await browser.open(url, { width, height, pixelRatio, mobile, before });
//     (before: a function run in the page before any script of its own)
//   page.evaluate(fn, arg), page.waitFor(fn, arg, timeoutMs)
//   page.press(key), page.click(x, y, button), page.resize(width, height)
//   page.screenshot() (a PNG of the viewport), page.size
//   page.problems(alsoAllowed): what the page printed or threw, what its
//     policy blocked, and every request but for itself, its own data:
//     addresses and the addresses alsoAllowed
//   browser.watched(file): the file to serve over http in its place, so
//     that it is watched as a page opened from disk is
//   page.close(), browser.close()
//   browser.can: what else this engine's driver can do (see each test)
//
// Every page is watched from before its first script runs, by watchPage.

// Each swap draws the frame queued since the last one, and the drawing begins
// every frame by clearing the whole canvas: the page's only fillRect over all
// of it marks each swap. Its time is kept, as the native benchmark keeps
// glXSwapBuffers'. Whatever the page's policy blocks is kept as a problem; a
// driver that hears no console of its own has the console and uncaught errors
// kept too.
function watchPage(keepConsole) {
    window.swapTimes = [];
    const fillRect = CanvasRenderingContext2D.prototype.fillRect;
    CanvasRenderingContext2D.prototype.fillRect = function (x, y, width, height) {
        if (width === this.canvas.width && height === this.canvas.height)
            window.swapTimes.push(performance.now());
        return fillRect.call(this, x, y, width, height);
    };
    const problems = window.pageProblems = [];
    addEventListener('securitypolicyviolation', event =>
        problems.push(`blocked by the policy (${event.effectiveDirective}): ${event.blockedURI}`));
    if (!keepConsole)
        return;
    for (const type of ['debug', 'log', 'info', 'warn', 'error']) {
        const print = console[type];
        console[type] = (...parts) => {
            problems.push(`${type}: ${parts.join(' ')}`);
            print.apply(console, parts);
        };
    }
    // An error the page handles itself (its listener cancels the event, after
    // this one has heard it) is not the console's.
    const unlessHandled = (event, problem) => setTimeout(() => event.defaultPrevented || problems.push(problem));
    addEventListener('error', event => unlessHandled(event, `uncaught: ${event.message}`));
    addEventListener('unhandledrejection', event => unlessHandled(event, `uncaught: ${event.reason}`));
}

// A page asks for itself and for its embedded data: addresses, nothing else.
const strayRequests = (allowed, requests) =>
    requests.filter(url => !allowed.includes(url) && !url.startsWith('data:')).map(url => `asked for ${url}`);

const engines = {
    chromium: () => require('./playwright_browsers.js').launchChromium(),
    firefox: () => require('./playwright_browsers.js').launchFirefox(),
    webkit: () => require('./webkit.js').launchWebKit(),
};

function launch(name) {
    if (!engines[name])
        throw new Error(`no browser engine '${name}': choose one of ${Object.keys(engines).join(', ')}`);
    return engines[name]();
}

module.exports = { launch, watchPage, strayRequests };
