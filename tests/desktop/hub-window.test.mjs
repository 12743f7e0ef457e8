// The real window's uploads reach a class hub on the school network: the score upload files
// the score list under this computer's name (its "{computer}" filled in by the host), and the
// hub's request for the pupils' upload brings the learner profiles.
import test from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { hostname, tmpdir } from 'node:os';
import path from 'node:path';
import { record } from '../e2e/assessment-fixtures.mjs';
import { queryStore, startHub } from '../hub/hub-process.mjs';
import { probeScript, startWindow } from './harness.mjs';

test('the window uploads its scores and profiles to the class hub', { timeout: 5 * 60 * 1000 }, async () => {
  const hub = await startHub();
  const dir = mkdtempSync(path.join(tmpdir(), 'zelu-hub-window-'));
  const settings = path.join(dir, 'settings.json');
  writeFileSync(settings, JSON.stringify({ service_base: hub.serviceBase }));
  const at = 1700000000000;
  const score = {
    _numerical_order: 1, _date: at, subject: 'Mathematics', topic: 'Fractions',
    report: { correct: ['q1'], class: '9', wrong: [{ qn_id: 'q2', u_ans: 'b' }], percentage: '50.00', time: '0  :  1  :  11',
      _numerical_order: 1, qns: ['q1', 'q2'] },
  };
  const profile = { id: 1, name: 'Ama', class: '9' };
  const entry = { name: 'Ama', score: { percentage: '50.00', subject: 'Mathematics', topic: 'Fractions', date: at, class: '9', id: 1 } };
  const window = startWindow({
    dataDir: dir,
    args: ['--settings', settings],
    script: probeScript(`
      while (!(typeof _store_generation === 'function' && _store_generation('userData') > 0)) {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      await setItem('userData', ${JSON.stringify(record())});
      await setItem('uscore_status_9', [${JSON.stringify(score)}]);
      await setItem('psuedo_users', [${JSON.stringify(profile)}]);
      await setItem('psuedo', [${JSON.stringify(entry)}]);
      probe('uploaded', { answered: await sync_scores() });
    `),
  });
  try {
    assert.deepEqual(await window.probe('uploaded'), { name: 'uploaded', answered: true });
    const deadline = Date.now() + 20000;
    let profiles;
    do {
      profiles = await queryStore(hub.dir, 'SELECT computer, name FROM profile_scores');
      if (profiles.length === 0) await new Promise((resolve) => setTimeout(resolve, 200));
    } while (profiles.length === 0 && Date.now() < deadline);
    assert.deepEqual(profiles, [[hostname(), 'Ama']]);
    assert.deepEqual(await queryStore(hub.dir, 'SELECT computer, school_class, date, subject FROM score_records'),
      [[hostname(), '9', String(at), 'Mathematics']]);
  } finally {
    await window.close();
    await hub.stop();
    rmSync(dir, { recursive: true, force: true });
  }
});
