// A score list the store has reported as written survives the program being killed and started
// again at once on the same data directory, on a new install (a fresh data directory each
// round), while the machine is busy. The web view's storage processes of the killed program
// outlive it for a moment; the new program must not open the storage beside them.
import test from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { setTimeout as sleep } from 'node:timers/promises';
import path from 'node:path';
import { probeScript, startWindow } from './harness.mjs';

const rounds = 12;

const write = probeScript(`
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const list = Array.from({ length: 20 }, (_, i) => ({
    id: i + 1, subject: 'Mathematics', topic: 'Fractions ' + (i + 1), mark: 5 * i, total: 100, date: Date.now(),
  }));
  const stored = await setItem('uscore_status_f5', list);
  probe('written', { count: stored && stored.length });
`);
const read = probeScript(`
  const list = await getItem('uscore_status_f5');
  probe('read', { count: Array.isArray(list) ? list.length : null });
`);

// Starts the window on `dir` and waits for its probe `name`. A program that ends before it
// reports fails the round with what it printed, at once; only a start the virtual display
// refused (it happened once under this test's load, and is no part of what is tested) is made
// again a second later, at most twice, and said so.
async function startReporting(dir, script, name) {
  for (let attempt = 1; ; attempt += 1) {
    const started = startWindow({ dataDir: dir, script });
    const ended = once(started.child, 'close').then(() => null);
    const report = await Promise.race([started.probe(name, 120000), ended]);
    if (report) return { window: started, report };
    if (attempt < 3 && /cannot open display/i.test(started.stderr())) {
      console.error(`# the display refused the window (${started.stderr().trim()}); starting it again in a second`);
      await sleep(1000);
      continue;
    }
    throw new Error(`the window ended before it reported "${name}": ${started.stderr()}`);
  }
}

test('a resolved write survives SIGKILL and an immediate restart on a fresh data directory, round after round', { timeout: 40 * 60 * 1000 }, async () => {
  // Keeps one core busy for the whole test.
  const burner = spawn(process.execPath, ['-e', 'for (;;) {}'], { stdio: 'ignore' });
  const lost = [];
  try {
    for (let round = 1; round <= rounds; round += 1) {
      const dir = mkdtempSync(path.join(tmpdir(), 'zelu-crash-'));
      try {
        const first = await startReporting(dir, write, 'written');
        assert.equal(first.report.count, 20);
        first.window.child.kill('SIGKILL');
        await first.window.exited;
        const second = await startReporting(dir, read, 'read');
        if (second.report.count !== 20) lost.push({ round, count: second.report.count });
        assert.equal((await second.window.close()).code, 0);
      } finally {
        rmSync(dir, { recursive: true, force: true });
      }
    }
  } finally {
    burner.kill();
  }
  assert.deepEqual(lost, [], `${lost.length} of ${rounds} rounds lost the score list`);
});
