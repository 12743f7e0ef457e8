// Cold start to home ready, against a floor measured in the same run.
//
//   node bench/cold-start.mjs [repetitions]
//
// Program: the served program in headless Chromium, a fresh browser context (empty store,
// empty cache) per run; home ready is the moment the loader has gone after start-up, the home
// labels are translated and `userData` is stored - whichever comes last. Start-up holds the
// loader for a fixed half second after its reads, so the script also reports "home filled":
// labels set, `userData` stored and the class list (with the active record's saved copy) written.
// Floor: a page on a loopback server of this script that loads the same db.js and localforage
// bytes (fetched from the program) and writes the same two values with localForage.
// Both are timed from navigation start by the page's own clock. The program's runs also
// report the renderer's peak memory (bench/lib/memory.mjs) against the snapshot's size. Prints
// every run, the medians and their ratio, and the CPU time the machine spent until the floor's
// writes or home filled (every process: the browser, the server, this script) and how much of
// all its cores' time that was, twice: as the browser asks (it accepts Brotli, and the
// serve shell sends the store's Brotli streams as they are, recompressing only the views it puts
// the bridge into), and with transfer compression refused (every file decoded on the way out),
// which leaves the cost of the views themselves.
import http from 'node:http';
import { availableParallelism } from 'node:os';
import { startServer, launchBrowser } from '../tests/e2e/harness.mjs';
import { watchHomeReady } from './lib/home.mjs';
import { machineBusyMs } from './lib/machine-cpu.mjs';
import { watchMemory } from './lib/memory.mjs';

const repetitions = Number(process.argv[2] || 7);

const floorPage = `<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>floor</title></head><body>
<script src="db.js"></script>
<script src="localforage.min.js"></script>
<script>
Promise.all([
  localforage.setItem('users', Object.keys(students).map(function (key) { return students[key]; })),
  localforage.setItem('userData', students.f5),
]).then(function () { window.benchReady = performance.now(); }, function (error) { console.error(error); });
</script>
</body></html>`;

// Serves the floor page and the two scripts, byte for byte as the program serves them.
async function startFloorServer(programUrl) {
  const files = { '/': { type: 'text/html; charset=utf-8', body: Buffer.from(floorPage) } };
  for (const name of ['db.js', 'localforage.min.js']) {
    const response = await fetch(programUrl + 'assets/js/' + name);
    if (!response.ok) throw new Error(`the program did not serve ${name}: ${response.status}`);
    files['/' + name] = { type: 'application/javascript', body: Buffer.from(await response.arrayBuffer()) };
  }
  const server = http.createServer((request, response) => {
    const file = files[new URL(request.url, 'http://127.0.0.1').pathname];
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': file.type, 'content-length': file.body.length });
    response.end(file.body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((resolve) => server.close(resolve)) };
}

async function timeOnce(browser, url, prepare, headers) {
  const context = await browser.newContext({ viewport: { width: 400, height: 800 }, extraHTTPHeaders: headers });
  if (prepare) await context.addInitScript(prepare);
  const page = await context.newPage();
  const memory = await watchMemory(browser, page);
  const started = performance.now();
  const busyBefore = machineBusyMs();
  await page.goto(url, { waitUntil: 'commit' });
  // The floor's one moment, or the program's home filled.
  await page.waitForFunction(() => (window.watchingHome ? window.benchFilled : window.benchReady), null, { timeout: 120000 });
  const busy = machineBusyMs() - busyBefore;
  const cpu = { busy, share: busy / ((performance.now() - started) * availableParallelism()) };
  await page.waitForFunction(() => window.benchReady && (window.benchFilled || !window.watchingHome), null, { timeout: 120000 });
  const times = await page.evaluate(() => ({ ready: window.benchReady, filled: window.benchFilled }));
  times.cpu = cpu;
  times.memory = await memory.stop();
  await context.close();
  return times;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const program = await startServer();
const floor = await startFloorServer(program.url);
const browser = await launchBrowser();
try {
  const snapshot = (await (await fetch(program.url + 'assets/js/db.js')).arrayBuffer()).byteLength;
  console.log(`snapshot db.js: ${(snapshot / 1e6).toFixed(2)} MB; ${repetitions} runs each, alternating`);
  for (const [mode, headers] of [['as the browser asks', undefined], ['no transfer compression', { 'Accept-Encoding': 'identity' }]]) {
    console.log(`-- ${mode}`);
    const times = { floor: [], ready: [], filled: [], heap: [], resident: [], floorCpu: [], cpu: [] };
    // One run of each first, not counted: the browser's own first-use costs.
    await timeOnce(browser, floor.url, null, headers);
    await timeOnce(browser, program.url, watchHomeReady, headers);
    for (let run = 1; run <= repetitions; run += 1) {
      const floorRun = await timeOnce(browser, floor.url, null, headers);
      times.floor.push(floorRun.ready);
      times.floorCpu.push(floorRun.cpu);
      const home = await timeOnce(browser, program.url, watchHomeReady, headers);
      times.cpu.push(home.cpu);
      times.ready.push(home.ready);
      times.filled.push(home.filled);
      times.heap.push(home.memory.heap);
      times.resident.push(home.memory.resident);
      console.log(`run ${run}: floor ${times.floor.at(-1).toFixed(0)} ms, home filled ${home.filled.toFixed(0)} ms, home ready ${home.ready.toFixed(0)} ms`);
    }
    const floorMedian = median(times.floor);
    console.log(`median: floor ${floorMedian.toFixed(0)} ms, home filled ${median(times.filled).toFixed(0)} ms, home ready ${median(times.ready).toFixed(0)} ms`);
    console.log(`cold start to home filled (${mode}): ${(median(times.filled) / floorMedian).toFixed(2)}x the floor (goal <= 1.3x)`);
    console.log(`cold start to home ready (${mode}): ${(median(times.ready) / floorMedian).toFixed(2)}x the floor (goal <= 1.3x)`);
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
  await floor.close();
  await program.stop();
}
