// A score list the store has reported as written survives the program being killed and started
// again at once on the same data directory, on a new install (a fresh data directory each
// round), while the machine is busy. The web view's storage processes of the killed program
// outlive it for a moment; the new program must not open the storage beside them.
import test from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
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

test('a resolved write survives SIGKILL and an immediate restart on a fresh data directory, round after round', { timeout: 40 * 60 * 1000 }, async () => {
  // Keeps one core busy for the whole test.
  const burner = spawn(process.execPath, ['-e', 'for (;;) {}'], { stdio: 'ignore' });
  const lost = [];
  try {
    for (let round = 1; round <= rounds; round += 1) {
      const dir = mkdtempSync(path.join(tmpdir(), 'zelu-crash-'));
      try {
        const first = startWindow({ dataDir: dir, script: write });
        assert.equal((await first.probe('written', 120000)).count, 20);
        first.child.kill('SIGKILL');
        await first.exited;
        const second = startWindow({ dataDir: dir, script: read });
        const { count } = await second.probe('read', 120000);
        if (count !== 20) lost.push({ round, count });
        assert.equal((await second.close()).code, 0);
      } finally {
        rmSync(dir, { recursive: true, force: true });
      }
    }
  } finally {
    burner.kill();
  }
  assert.deepEqual(lost, [], `${lost.length} of ${rounds} rounds lost the score list`);
});
