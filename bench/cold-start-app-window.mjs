// Cold start as Windows learners see it: the window there is the learner's Chromium-family
// browser in app mode, started with the launcher's arguments (build/host/zelu-browser-arguments)
// on a profile folder of its own, against the program's loopback server. Here that is Debian's
// Chromium under Xvfb against the program's --serve server, with what the tests add to run it
// as root (--no-sandbox --test-type --disable-gpu).
//
//   xvfb-run -a node bench/cold-start-app-window.mjs [repetitions]   (ZELU_BINARY picks another program)
//
// Program: the app window on the program's address, on a new profile folder; home filled as the
// other cold-start benchmarks define it (bench/lib/home.mjs). Floor: the same window on the
// asset store's /bench/floor.html, which only loads db.js and localForage and makes start-up's
// two writes, in a profile folder of its own made the same way. A browser started on an address
// runs its first page before anything can be put into it, so the window is pointed at a loopback
// forwarder in front of the server (bench/lib/watch-proxy.mjs) that puts the watching script
// into the views and passes everything else on as it is; floor and program go through it alike.
// Both are timed from the moment the browser process is started to the moment the page reports,
// by the system clock; the browser is closed as a learner closes the window, a second later.
// Each run makes three starts of each on its profile, alternating floor and program: the first
// start (a new profile), the next start (the same profile, the browser's caches kept) and a later
// one (the engine keeps the code it compiled for a script only from the second time it sees it,
// so from the third start on, every day's start is like this one).
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { root, startServer } from '../tests/e2e/harness.mjs';
import { reportWhenSet, watchHomeReady } from './lib/home.mjs';
import { median } from './lib/page.mjs';
import { REPORT_PATH, startWatchProxy } from './lib/watch-proxy.mjs';

const repetitions = Number(process.argv[2] || 3);
if (!process.env.DISPLAY) {
  console.error('cold-start-app-window: no display; run it under xvfb-run -a');
  process.exit(2);
}
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const argumentsTool = path.join(root, 'build', 'host', 'zelu-browser-arguments');
const STARTS = ['first', 'next', 'later'];

// In the page, before its scripts: the floor reports its writes, the program its home filled.
function watchStart(reportPath) {
  window.zeluBenchReport = (text) => navigator.sendBeacon(reportPath, text);
  if (window.location.pathname.endsWith('/bench/floor.html')) {
    reportWhenSet('benchReady', 'zeluBenchReport');
  } else {
    reportWhenSet('benchFilled', 'zeluBenchReport');
    watchHomeReady();
  }
}

let reached = () => {};
const server = await startServer();
const proxy = await startWatchProxy(server.url,
  `${reportWhenSet}\n${watchHomeReady}\n(${watchStart})(${JSON.stringify(REPORT_PATH)});`, (text) => reached(JSON.parse(text)));
const kinds = {
  floor: { address: proxy.url + 'bench/floor.html', moment: 'benchReady' },
  program: { address: proxy.url, moment: 'benchFilled' },
};

// One start of `kind` on the profile folder `profile`: the time from process start to the
// page's moment, and the part of it before the page's navigation.
async function startOnce(kind, profile) {
  const { address, moment } = kinds[kind];
  const launcher = execFileSync(argumentsTool, [address, profile, 'en-US'], { encoding: 'utf8' }).trim().split('\n');
  const report = new Promise((resolve) => {
    reached = (seen) => { if (seen.name === moment) resolve(seen); };
  });
  const started = Date.now();
  const browser = spawn(chromium, [...launcher, '--no-sandbox', '--test-type', '--disable-gpu'], { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  browser.stderr.on('data', (chunk) => { stderr = (stderr + chunk).slice(-4000); });
  const exited = new Promise((resolve) => browser.once('exit', resolve));
  let timer;
  try {
    const seen = await Promise.race([
      report,
      exited.then((code) => { throw new Error(`the browser exited with ${code}: ${stderr}`); }),
      new Promise((resolve, reject) => { timer = setTimeout(() => reject(new Error(`no ${moment} within 5 minutes: ${stderr}`)), 300000); }),
    ]);
    // Start-up's own late work, and the engine's writing of what it keeps, before the window closes.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const took = seen.at - started;
    return { took, beforePage: took - seen.sinceNavigation };
  } finally {
    clearTimeout(timer);
    // As a closed window: the browser writes its profile and ends.
    browser.kill('SIGTERM');
    await exited;
  }
}

const ratio = (a, b) => `${(a / b).toFixed(2)} x`;
const base = mkdtempSync(path.join(tmpdir(), 'zelu-bench-app-window-'));
try {
  console.log(`${repetitions} runs, each three starts of the floor and of the program on a profile of their own, alternating; ` +
    `load average at the start ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
  // One first start of each, not counted: the browser's and the program's files come into memory.
  for (const kind of ['floor', 'program']) await startOnce(kind, path.join(base, `warm-up-${kind}`));
  const runs = Object.fromEntries(STARTS.flatMap((start) => [[`floor-${start}`, []], [`program-${start}`, []]]));
  for (let run = 1; run <= repetitions; run += 1) {
    const profiles = { floor: path.join(base, `floor-${run}`), program: path.join(base, `program-${run}`) };
    for (const start of STARTS) {
      for (const kind of ['floor', 'program']) runs[`${kind}-${start}`].push(await startOnce(kind, profiles[kind]));
    }
    console.log(`run ${run}: ` + STARTS.map((start) => `${start} start: floor ${runs[`floor-${start}`].at(-1).took.toFixed(0)} ms, ` +
      `home filled ${runs[`program-${start}`].at(-1).took.toFixed(0)} ms`).join('; '));
    for (const profile of Object.values(profiles)) rmSync(profile, { recursive: true, force: true });
  }
  const took = (name) => median(runs[name].map((each) => each.took));
  const beforePage = (name) => median(runs[name].map((each) => each.beforePage));
  for (const start of STARTS) {
    console.log(`median, ${start} start: floor ${took(`floor-${start}`).toFixed(0)} ms, home filled ${took(`program-${start}`).toFixed(0)} ms ` +
      `(of which process start to the page's navigation: floor ${beforePage(`floor-${start}`).toFixed(0)} ms, ` +
      `program ${beforePage(`program-${start}`).toFixed(0)} ms)`);
  }
  console.log(`chromium app window first start: ${ratio(took('program-first'), took('floor-first'))} the floor`);
  console.log(`chromium app window next start: ${ratio(took('program-next'), took('floor-next'))} the floor`);
  console.log(`  goals: first start <= 1.3x, next start <= 1.2x; a later start (the third on the profile): ` +
    `${ratio(took('program-later'), took('floor-later'))} the floor`);
} finally {
  await proxy.stop();
  await server.stop();
  rmSync(base, { recursive: true, force: true });
}
