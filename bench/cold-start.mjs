// Cold start to home ready, against a floor measured in the same run.
//
//   node bench/cold-start.mjs [repetitions]
//
// Program: the served program in headless Chromium, a fresh browser context (empty store,
// empty cache) per run; home ready is the moment the loader has gone after start-up, the home
// labels are translated and `userData` is stored - whichever comes last. Start-up holds the
// loader for a fixed half second after its reads, so the script also reports "home filled":
// labels set, `userData` stored and the class list (with the active record's saved copy) written.
// Floor: the program's own /bench/floor.html, which loads the same db.js and localForage and
// writes the same two values with localForage, served the same way.
// Both are timed from navigation start by the page's own clock. Each run also makes the next
// start in the same context (the store as the first start left it, the browser's caches kept:
// the start a learner makes every day) and reports it against the floor's next start. The program's runs also
// report the renderer's peak memory (bench/lib/memory.mjs) against the snapshot's size. Prints
// every run, the medians and their ratio, and the CPU time the machine spent until the floor's
// writes or home filled (every process: the browser, the server, this script) and how much of
// all its cores' time that was, twice: as the browser asks (it accepts Brotli, and the
// serve shell sends the store's Brotli streams as they are, recompressing only the views it puts
// the bridge into), and with transfer compression refused (every file decoded on the way out),
// which leaves the cost of the views themselves.
import { availableParallelism } from 'node:os';
import { startServer, launchBrowser } from '../tests/e2e/harness.mjs';
import { watchHomeReady } from './lib/home.mjs';
import { machineBusyMs } from './lib/machine-cpu.mjs';
import { watchMemory } from './lib/memory.mjs';

const repetitions = Number(process.argv[2] || 7);

// One start of `url` in `context`, timed from navigation by the page's clock: the floor's
// writes (`ready`), or the program's home filled and home ready. With `measure`, also the
// machine's CPU time until the floor's writes or home filled, and the renderer's peak memory.
async function startOnce(browser, context, url, measure) {
  const page = await context.newPage();
  const memory = measure && await watchMemory(browser, page);
  const started = performance.now();
  const busyBefore = machineBusyMs();
  await page.goto(url, { waitUntil: 'commit' });
  await page.waitForFunction(() => (window.watchingHome ? window.benchFilled : window.benchReady), null, { timeout: 120000 });
  const busy = machineBusyMs() - busyBefore;
  const cpu = { busy, share: busy / ((performance.now() - started) * availableParallelism()) };
  await page.waitForFunction(() => window.benchReady && (window.benchFilled || !window.watchingHome), null, { timeout: 120000 });
  const times = await page.evaluate(() => ({ ready: window.benchReady, filled: window.benchFilled }));
  if (measure) Object.assign(times, { cpu, memory: await memory.stop() });
  await page.close();
  return times;
}

// A first start in a fresh browser context (empty store, empty cache), then the next start in
// the same context.
async function timeOnce(browser, url, prepare, headers) {
  const context = await browser.newContext({ viewport: { width: 400, height: 800 }, extraHTTPHeaders: headers });
  if (prepare) await context.addInitScript(prepare);
  const times = await startOnce(browser, context, url, true);
  times.next = await startOnce(browser, context, url, false);
  await context.close();
  return times;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const program = await startServer();
const floorUrl = program.url + 'bench/floor.html';
const browser = await launchBrowser();
try {
  const snapshot = (await (await fetch(program.url + 'assets/js/db.js')).arrayBuffer()).byteLength;
  console.log(`snapshot db.js: ${(snapshot / 1e6).toFixed(2)} MB; ${repetitions} runs each, alternating`);
  for (const [mode, headers] of [['as the browser asks', undefined], ['no transfer compression', { 'Accept-Encoding': 'identity' }]]) {
    console.log(`-- ${mode}`);
    const times = { floor: [], ready: [], filled: [], heap: [], resident: [], floorCpu: [], cpu: [], floorNext: [], filledNext: [] };
    // One run of each first, not counted: the browser's own first-use costs.
    await timeOnce(browser, floorUrl, null, headers);
    await timeOnce(browser, program.url, watchHomeReady, headers);
    for (let run = 1; run <= repetitions; run += 1) {
      const floorRun = await timeOnce(browser, floorUrl, null, headers);
      times.floor.push(floorRun.ready);
      times.floorCpu.push(floorRun.cpu);
      times.floorNext.push(floorRun.next.ready);
      const home = await timeOnce(browser, program.url, watchHomeReady, headers);
      times.cpu.push(home.cpu);
      times.ready.push(home.ready);
      times.filled.push(home.filled);
      times.filledNext.push(home.next.filled);
      times.heap.push(home.memory.heap);
      times.resident.push(home.memory.resident);
      console.log(`run ${run}: floor ${times.floor.at(-1).toFixed(0)} ms, home filled ${home.filled.toFixed(0)} ms, home ready ${home.ready.toFixed(0)} ms; ` +
        `next start: floor ${floorRun.next.ready.toFixed(0)} ms, home filled ${home.next.filled.toFixed(0)} ms`);
    }
    const floorMedian = median(times.floor);
    console.log(`median: floor ${floorMedian.toFixed(0)} ms, home filled ${median(times.filled).toFixed(0)} ms, home ready ${median(times.ready).toFixed(0)} ms`);
    console.log(`cold start to home filled (${mode}): ${(median(times.filled) / floorMedian).toFixed(2)}x the floor (goal <= 1.3x)`);
    console.log(`cold start to home ready (${mode}): ${(median(times.ready) / floorMedian).toFixed(2)}x the floor (goal <= 1.3x)`);
    console.log(`next start to home filled (${mode}): ${(median(times.filledNext) / median(times.floorNext)).toFixed(2)}x the floor's next start ` +
      `(goal <= 1.3x; medians ${median(times.filledNext).toFixed(0)} and ${median(times.floorNext).toFixed(0)} ms); next start against the first: ` +
      `program ${(median(times.filledNext) / median(times.filled)).toFixed(2)}x, floor ${(median(times.floorNext) / floorMedian).toFixed(2)}x`);
    const cpu = (runs, what) => median(runs.map((run) => run[what]));
    console.log(`machine CPU time until home filled (${mode}): ${cpu(times.cpu, 'busy').toFixed(0)} ms, ` +
      `${(cpu(times.cpu, 'busy') / cpu(times.floorCpu, 'busy')).toFixed(2)}x the floor's ${cpu(times.floorCpu, 'busy').toFixed(0)} ms; ` +
      `cores busy ${(100 * cpu(times.cpu, 'share')).toFixed(0)} % of the time (floor ${(100 * cpu(times.floorCpu, 'share')).toFixed(0)} %)`);
    const heap = Math.max(...times.heap);
    const resident = Math.max(...times.resident);
    console.log(`renderer peak memory (${mode}): JS heap ${(heap / 1e6).toFixed(0)} MB (${(heap / snapshot).toFixed(1)}x the snapshot), ` +
      `resident ${(resident / 1e6).toFixed(0)} MB (${(resident / snapshot).toFixed(1)}x the snapshot; goal < 4x)`);
  }
} finally {
  await browser.close();
  await program.stop();
}
