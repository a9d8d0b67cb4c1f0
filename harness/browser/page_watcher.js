// What the drivers put into every page they open, and how they read what it
// heard: shared by the drivers, each of which requires this file alone.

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

module.exports = { watchPage, strayRequests };
