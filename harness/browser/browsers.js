// Debian's three browser engines behind one interface, for the page's tests:
// launch(name) gives a browser with open(url, { width, height, pixelRatio,
// mobile, before }), watched(file) (the copy to serve, watched as one from
// disk), can (what else its driver can do) and close(); a page has
// evaluate, waitFor, press ('Control+q'), click, resize, screenshot (PNG),
// size, close, and problems(alsoAllowed): what it printed, threw, had
// blocked or asked for beyond itself and its data: addresses.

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
