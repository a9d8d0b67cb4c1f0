// Debian's three browser engines behind one interface. launch(name) gives a
// browser: open(url, { width, height, pixelRatio, mobile, before }),
// watched(file) (a copy to serve, watched as if opened from disk), can
// (what else its driver can do) and close(). A page has evaluate, waitFor,
// press ('Control+q'), click, resize, hide, show, screenshot (PNG), size,
// problems(alsoAllowed) and close.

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
