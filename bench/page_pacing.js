// node bench/page_pacing.js PAGE SECONDS WIDTHxHEIGHT...
// Opens the page in headless Chromium at each size and times every swap over
// SECONDS after a second of warm-up; prints frame rate, frame period median,
// p95 and max, and the CPU per frame of all Chromium's processes over that
// time, in the columns bench/frame_pacing.sh prints for the native program.
// Run it under taskset to pin Chromium to some cores. NODE_PATH must hold
// playwright-core (build/web/tests/browser/node_modules).
const fs = require('node:fs');
const { pathToFileURL } = require('node:url');
const { launch, openPage, swapCount, waitForSwaps } = require('../tests/browser/chromium.js');

const [pagePath, seconds, ...sizes] = process.argv.slice(2);
const ticks = 100; // USER_HZ, the unit of /proc's CPU times, on every Linux

// CPU time in ms of all the processes this one started: Chromium's.
function chromiumCpuMs() {
    const root = process.pid;
    const stats = fs.readdirSync('/proc').filter(name => /^\d+$/.test(name)).flatMap(pid => {
        try {
            const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
            return [{ pid: Number(pid), parent: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]) }];
        } catch {
            return []; // gone meanwhile
        }
    });
    const inTree = new Set([root]);
    for (let grown = true; grown;) {
        grown = false;
        for (const s of stats)
            if (!inTree.has(s.pid) && inTree.has(s.parent))
                inTree.add(s.pid), grown = true;
    }
    return stats.filter(s => s.pid !== root && inTree.has(s.pid)).reduce((sum, s) => sum + s.cpu, 0) * 1000 / ticks;
}

(async () => {
    for (const size of sizes) {
        const [width, height] = size.split('x').map(Number);
        const browser = await launch();
        const { page } = await openPage(browser, pathToFileURL(pagePath).href, { width, height });
        await waitForSwaps(page, 1);
        await page.waitForTimeout(1000);
        const from = await swapCount(page), cpuFrom = chromiumCpuMs();
        await page.waitForTimeout(seconds * 1000);
        const cpu = chromiumCpuMs() - cpuFrom;
        const times = (await page.evaluate(() => window.swapTimes)).slice(from);
        await browser.close();
        const periods = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
        const at = q => periods[Math.min(periods.length - 1, Math.round(q * (periods.length - 1)))];
        const total = times[times.length - 1] - times[0];
        console.log(`page ${size}`.padEnd(16) + `${(1000 * periods.length / total).toFixed(1)}`.padStart(7) +
            ` ${at(0.5).toFixed(2)}ms ${at(0.95).toFixed(2)}ms ${at(1).toFixed(2)}ms ${(cpu / (times.length - 1)).toFixed(2)}ms`);
    }
})();
