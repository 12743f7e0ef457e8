// The hub under a classroom's load and through a crash: 40 computers uploading their whole
// score lists at once after every test keep every record (and the reply times are printed);
// a hub killed with SIGKILL in the middle of uploads has, once started again, every record it
// had acknowledged.
import test from 'node:test';
import assert from 'node:assert/strict';
import { queryStore, startHub } from './hub-process.mjs';
import { scoreBody, upload as uploadTo } from './upload-bodies.mjs';

const COMPUTERS = 40;
const FIRST_LIST = 20;
const ROUNDS = 5;

function upload(hub, computer, body) {
  return uploadTo(hub.uploadBase, computer, 'Misc/backup_udata', body);
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

test('40 computers uploading whole lists at once keep every record', async () => {
  const hub = await startHub();
  try {
    const times = [];
    for (let round = 0; round < ROUNDS; round++) {
      const body = scoreBody(FIRST_LIST + round);
      const results = await Promise.all(Array.from({ length: COMPUTERS }, (_, i) => upload(hub, `PC-${i}`, body)));
      for (const result of results) {
        assert.equal(result.status, 200);
        assert.equal(result.reply.status, 'updated');
        times.push(result.ms);
      }
    }
    const rows = await queryStore(hub.dir, 'SELECT computer, COUNT(*) FROM score_records GROUP BY computer');
    assert.equal(rows.length, COMPUTERS);
    for (const [computer, count] of rows) assert.equal(Number(count), FIRST_LIST + ROUNDS - 1, computer);
    assert.deepEqual(await queryStore(hub.dir, 'SELECT COUNT(*) FROM uploads'), [[String(COMPUTERS * ROUNDS)]]);
    times.sort((a, b) => a - b);
    console.log(`hub load: ${times.length} uploads of ${FIRST_LIST}-${FIRST_LIST + ROUNDS - 1} records by ${COMPUTERS} ` +
      `computers at once: p50 ${percentile(times, 50).toFixed(1)} ms, p95 ${percentile(times, 95).toFixed(1)} ms`);
  } finally {
    await hub.stop();
  }
});

test('a hub killed mid-load keeps every record it acknowledged', async () => {
  const hub = await startHub();
  const acknowledged = new Set();
  let running = true;
  // Eight computers each upload a list one record longer each time, as fast as they are answered.
  const clients = Array.from({ length: 8 }, async (_, i) => {
    for (let count = 1; running; count++) {
      let result;
      try {
        result = await upload(hub, `PC-${i}`, scoreBody(count));
      } catch {
        return;  // the hub is gone
      }
      if (result.status === 200 && result.reply.status === 'updated') acknowledged.add(`PC-${i}|${count}`);
    }
  });
  while (acknowledged.size < 80) await new Promise((resolve) => setTimeout(resolve, 20));
  const exited = new Promise((resolve) => hub.child.once('exit', (code, signal) => resolve(signal)));
  hub.child.kill('SIGKILL');
  assert.equal(await exited, 'SIGKILL');
  running = false;
  await Promise.all(clients);

  const again = await startHub({ dataDir: hub.dir });
  try {
    assert.equal(again.classCode, hub.classCode);
    const held = new Set((await queryStore(hub.dir, 'SELECT computer, date FROM score_records'))
      .map(([computer, date]) => `${computer}|${(Number(date) - 1700000000000) / 60000}`));
    const lost = [...acknowledged].filter((key) => !held.has(key));
    assert.deepEqual(lost, [], `${lost.length} of ${acknowledged.size} acknowledged records lost`);
    // And the hub serves on.
    assert.equal((await upload(again, 'PC-0', scoreBody(1))).status, 200);
  } finally {
    await again.stop();
    await hub.stop();
  }
});

test('bad requests get a clear status and leave nothing behind; the hub then serves on', async () => {
  const hub = await startHub();
  try {
    const post = (url, body, type = 'application/x-www-form-urlencoded', method = 'POST') =>
      fetch(url, { method, headers: { 'Content-Type': type }, body }).then((answer) => answer.status);
    const address = `${hub.uploadBase('PC-1')}Misc/backup_udata`;
    assert.equal(await post(address.replace(hub.classCode, 'A'.repeat(20)), scoreBody(1)), 403);
    assert.equal(await post(address, 'quiz[0][_date=1'), 400);
    assert.equal(await post(address, 'x'.repeat(6 * 1024 * 1024)), 413);
    assert.equal(await post(address, undefined, undefined, 'GET'), 405);
    assert.equal(await post(address, scoreBody(1), 'application/x-www-form-urlencoded', 'PUT'), 405);
    assert.deepEqual(await queryStore(hub.dir, 'SELECT COUNT(*) FROM uploads'), [['0']]);
    assert.equal(await post(address, scoreBody(2)), 200);
    // SIGTERM ends the hub with everything written.
    const exited = new Promise((resolve) => hub.child.once('exit', (code) => resolve(code)));
    hub.child.kill('SIGTERM');
    assert.equal(await exited, 0);
    assert.deepEqual(await queryStore(hub.dir, 'SELECT COUNT(*) FROM score_records'), [['2']]);
  } finally {
    await hub.stop();
  }
});
