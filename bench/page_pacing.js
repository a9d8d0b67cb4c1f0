// node bench/page_pacing.js ENGINE PAGE SECONDS WIDTHxHEIGHT...
// Opens the page in the browser engine (chromium, firefox or webkit) at each
// size, and then the empty canvas beside it (empty_canvas.html, the floor
// under any page that draws on the same timer), and times every swap over
// SECONDS after a second of warm-up; prints frame rate, frame period median,
// p95 and max, and the CPU per frame of all the browser's processes over that
// time, in the columns bench/frame_pacing.sh prints for the native program.
// Run it under taskset to pin the browser to some cores. NODE_PATH must hold
// the harness's driver packages (build/web/harness/browser/node_modules).
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { launch } = require('../harness/browser/browsers.js');

const [engine, pagePath, seconds, ...sizes] = process.argv.slice(2);
const floorPath = path.join(__dirname, 'empty_canvas.html');
const ticks = 100; // USER_HZ, the unit of /proc's CPU times, on every Linux
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// CPU time in ms of the browser: every process this one started, but for
// the virtual display and the WebDriver that only pass its work on.
function browserCpuMs() {
    const stats = fs.readdirSync('/proc').filter(name => /^\d+$/.test(name)).flatMap(pid => {
        try {
            const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
            const name = /\((.*)\)/.exec(stat)[1], fields = stat.replace(/^.*\) /, '').split(' ');
            return [{ pid: Number(pid), name, parent: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]) }];
        } catch {
            return []; // gone meanwhile
        }
    });
    const inTree = new Set([process.pid]);
    for (let grown = true; grown;) {
        grown = false;
        for (const s of stats)
            if (!inTree.has(s.pid) && inTree.has(s.parent))
                inTree.add(s.pid), grown = true;
    }
    return stats.filter(s => s.pid !== process.pid && inTree.has(s.pid) && !['Xvfb', 'WebKitWebDriver'].includes(s.name))
        .reduce((sum, s) => sum + s.cpu, 0) * 1000 / ticks;
}

async function measure(browser, file, width, height) {
    const page = await browser.open(pathToFileURL(file).href, { width, height });
    await page.waitFor(() => window.swapTimes.length > 0, null, 20000);
    await sleep(1000);
    const from = await page.evaluate(() => window.swapTimes.length), cpuFrom = browserCpuMs();
    await sleep(seconds * 1000);
    const cpu = browserCpuMs() - cpuFrom;
    const times = (await page.evaluate(() => window.swapTimes)).slice(from);
    await page.close();
    const periods = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
    const at = q => periods[Math.min(periods.length - 1, Math.round(q * (periods.length - 1)))];
    const total = times[times.length - 1] - times[0];
    return `${(1000 * periods.length / total).toFixed(1)}`.padStart(7) +
        ` ${at(0.5).toFixed(2)}ms ${at(0.95).toFixed(2)}ms ${at(1).toFixed(2)}ms ${(cpu / (times.length - 1)).toFixed(2)}ms`;
}

(async () => {
    const browser = await launch(engine);
    for (const size of sizes) {
        const [width, height] = size.split('x').map(Number);
        console.log(`${engine} page ${size}`.padEnd(24) + await measure(browser, pagePath, width, height));
        console.log(`${engine} floor ${size}`.padEnd(24) + await measure(browser, floorPath, width, height));
    }
    await browser.close();
})();
