// Cold start of the real window (WebKitGTK), against a floor measured in the same window and the
// same run, and the next start of each on the same data directory with the engine's caches kept
// (the start a learner makes every day).
//
//   xvfb-run -a node bench/cold-start-window.mjs [repetitions]   (ZELU_BINARY picks another program)
//
// Program: the window as the learner starts it, on an empty data directory; home filled is the
// moment the labels are translated, `userData` is stored and the class list written
// (bench/lib/home.mjs, run in the window through --run-script). Floor: the same window opened on
// the asset store's /bench/floor.html (--view), which only loads db.js and localForage and makes
// the same two writes. Both are timed from the moment the process is started to the moment the
// page reports, by the system clock. Runs alternate: floor, program, the floor's next start,
// the program's next start. Also reports the peak of the resident memory of the program and its
// web processes together (sampled), and what each process held at that peak.
import { mkdtempSync, rmSync } from 'node:fs';
import { availableParallelism, loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { startWindow } from '../tests/desktop/harness.mjs';
import { reportWhenSet, watchHomeReady } from './lib/home.mjs';
import { machineBusyMs } from './lib/machine-cpu.mjs';
import { median } from './lib/page.mjs';
import { processesGone, watchTreeMemory } from './lib/tree-memory.mjs';

const repetitions = Number(process.argv[2] || 3);
if (!process.env.DISPLAY) {
  console.error('cold-start-window: no display; run it under xvfb-run -a');
  process.exit(2);
}

const kinds = {
  floor: { moment: 'benchReady', args: ['--view', '/bench/floor.html'], script: `(${reportWhenSet})('benchReady');` },
  program: { moment: 'benchFilled', args: [], script: `(${reportWhenSet})('benchFilled');\n(${watchHomeReady})();` },
};

// One start of `kind` on `dataDir`: time from process start to the page's moment, the part of
// it before the page's navigation, the machine's CPU time, and the tree's peak memory (sampled
// until a second after the moment, when start-up's own late work is done).
async function startOnce(kind, dataDir) {
  const { moment, args, script } = kinds[kind];
  const busyBefore = machineBusyMs();
  const started = Date.now();
  const window = startWindow({ dataDir, script, args });
  const memory = watchTreeMemory(window.child.pid);
  let reached;
  let busy;
  let held;
  try {
    reached = await window.probe(moment, 300000);
    busy = machineBusyMs() - busyBefore;
    await new Promise((resolve) => setTimeout(resolve, 1000));
  } finally {
    held = memory.stop();
    await window.close();
    // The next start on this directory must not wait for this run's web processes.
    await processesGone(held.pids);
  }
  const took = reached.at - started;
  return { took, beforePage: took - reached.sinceNavigation, busy, share: busy / (took * availableParallelism()), memory: held };
}

const mb = (bytes) => `${(bytes / 1e6).toFixed(0)} MB`;
const ratio = (a, b) => `${(a / b).toFixed(2)} x`;

// What the processes held at the peak, the largest first, by process name.
function peakParts(memory) {
  return [...memory.processes].sort((a, b) => b.total - a.total).filter((p) => p.total > 0)
    .map((p) => `${p.name} ${mb(p.total)} (anonymous ${mb(p.anon)}, files ${mb(p.file)}, shared ${mb(p.shmem)})`).join('; ');
}

const dirs = [];
const freshDir = () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'zelu-bench-window-'));
  dirs.push(dir);
  return dir;
};

try {
  console.log(`${repetitions} runs each, alternating; load average at the start ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
  // One start of each first, not counted: the program's and the engine's files come into memory.
  await startOnce('floor', freshDir());
  await startOnce('program', freshDir());
  const runs = { floor: [], program: [], floorNext: [], programNext: [] };
  for (let run = 1; run <= repetitions; run += 1) {
    const floorDir = freshDir();
    const programDir = freshDir();
    runs.floor.push(await startOnce('floor', floorDir));
    runs.program.push(await startOnce('program', programDir));
    runs.floorNext.push(await startOnce('floor', floorDir));
    runs.programNext.push(await startOnce('program', programDir));
    const line = (name) => `${runs[name].at(-1).took.toFixed(0)} ms`;
    console.log(`run ${run}: floor ${line('floor')}, home filled ${line('program')}; ` +
      `next start: floor ${line('floorNext')}, home filled ${line('programNext')}`);
  }
  const took = (name) => median(runs[name].map((run) => run.took));
  const of = (name, what) => median(runs[name].map((run) => run[what]));
  console.log(`median: floor ${took('floor').toFixed(0)} ms, home filled ${took('program').toFixed(0)} ms; ` +
    `next start: floor ${took('floorNext').toFixed(0)} ms, home filled ${took('programNext').toFixed(0)} ms ` +
    `(of which process start to the page's navigation: floor ${of('floor', 'beforePage').toFixed(0)} ms, program ${of('program', 'beforePage').toFixed(0)} ms)`);
  console.log(`window cold start to home filled: ${ratio(took('program'), took('floor'))} the floor (goal <= 1.3x)`);
  const inPage = (name) => median(runs[name].map((run) => run.took - run.beforePage));
  console.log(`  the same from the page's navigation: ${ratio(inPage('program'), inPage('floor'))} the floor ` +
    `(${inPage('program').toFixed(0)} and ${inPage('floor').toFixed(0)} ms; next start ${ratio(inPage('programNext'), inPage('floorNext'))})`);
  console.log(`window next start to home filled: ${ratio(took('programNext'), took('floorNext'))} the floor's next start ` +
    `(goal <= 1.3x); next start against the first: program ${ratio(took('programNext'), took('program'))}, ` +
    `floor ${ratio(took('floorNext'), took('floor'))}`);
  console.log(`machine CPU time until home filled: ${of('program', 'busy').toFixed(0)} ms, ` +
    `${ratio(of('program', 'busy'), of('floor', 'busy'))} the floor's ${of('floor', 'busy').toFixed(0)} ms; ` +
    `cores busy ${(100 * of('program', 'share')).toFixed(0)} % of the time (floor ${(100 * of('floor', 'share')).toFixed(0)} %)`);
  for (const [label, program, floor] of [['first start', 'program', 'floor'], ['next start', 'programNext', 'floorNext']]) {
    const highest = (name) => runs[name].reduce((top, run) => (run.memory.total > top.total ? run.memory : top), { total: 0 });
    console.log(`window peak resident memory, program and web processes together (${label}): ${mb(highest(program).total)} ` +
      `(floor ${mb(highest(floor).total)}); at the peak: ${peakParts(highest(program))}`);
  }
} finally {
  for (const dir of dirs) rmSync(dir, { recursive: true, force: true });
}
