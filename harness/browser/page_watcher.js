// What every driver puts into each page before its scripts, and reads back.

// swapTimes: each frame begins with the page's only fillRect over the whole
// canvas. pageProblems: what the policy blocks and, for a driver that hears
// no console (keepConsole), what the page prints and throws.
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
    // An error the page's own listener cancels (after this one) is not kept.
    const unlessHandled = (event, problem) => setTimeout(() => event.defaultPrevented || problems.push(problem));
    addEventListener('error', event => unlessHandled(event, `uncaught: ${event.message}`));
    addEventListener('unhandledrejection', event => unlessHandled(event, `uncaught: ${event.reason}`));
}

// KEPT, and each request but ALLOWED and the page's own data: addresses.
const problemsOf = (kept, allowed, requests) => [...kept, ...requests
    .filter(url => !allowed.includes(url) && !url.startsWith('data:')).map(url => `asked for ${url}`)];

module.exports = { watchPage, problemsOf };
