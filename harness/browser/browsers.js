// The three browser engines behind one small interface, for the page's tests
// and its benchmark, each from Debian's own package (no browser is downloaded):
//
//   const browser = await launch('chromium' | 'firefox' | 'webkit');
//   const page = await browser.open(url, { width, height, pixelRatio, mobile, before });
//     (before: a function run in the page before any script of its own)
//   page.evaluate(fn, arg), page.waitFor(fn, arg, timeoutMs)
//   page.press(key or chord, as 'Control+q'), page.click(x, y, button), page.resize(width, height)
//   page.screenshot() (a PNG of the viewport), page.size
//   page.problems(alsoAllowed): what the page printed or threw, what its
//     policy blocked, and every request but for itself, its own data:
//     addresses and the addresses alsoAllowed
//   browser.watched(file): the file to serve over http in its place, so
//     that it is watched as a page opened from disk is
//   page.close(), browser.close()
//   browser.can: what else this engine's driver can do (see each test)
//
// Every page is watched from before its first script runs (page_watcher.js).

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

module.exports = { launch };
