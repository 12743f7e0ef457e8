// The class hub from the Windows build, under wine: `zelu-primary.exe --hub` serves on every
// address (http.sys's wildcard) and answers the pupils' uploads as the Linux hub does, keeps them
// in its SQLite file (compiled into the program), and takes the teacher's password from standard
// input, hashed with the system's PBKDF2; --open hands the teacher's view to the desktop's browser
// (here our recorder, command-recorder.c, registered as the handler of http addresses).
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { queryStore, setPassword, startHub } from '../hub/hub-process.mjs';
import { mockBody, scoreBody, upload } from '../hub/upload-bodies.mjs';
import { exe, freePort, get, makePrefix, send } from './wine.mjs';

const wine = makePrefix();
const program = ['wine', exe];
// The hub's folder inside the prefix, as the Windows program names it (wine's Z: is the root).
const dataDir = path.join(wine.prefix, 'hub');
const windowsDataDir = `Z:${dataDir.replaceAll('/', '\\')}`;
const password = 'correct horse 9';

test.after(() => wine.close());

test.before(() => {
  execFileSync('x86_64-w64-mingw32-gcc-posix', ['-municode', '-O2', '-o', path.join(wine.prefix, 'drive_c', 'opener.exe'),
    path.join(import.meta.dirname, 'command-recorder.c')]);
  execFileSync('wine', ['reg', 'add', 'HKCR\\http\\shell\\open\\command', '/ve', '/d', 'C:\\opener.exe "%1"', '/f'],
    { env: wine.env, stdio: 'ignore' });
});

test('the Windows hub takes the teacher password, opens the teacher\'s view, answers the uploads and keeps them', async () => {
  const said = await setPassword(windowsDataDir, password, { program, env: wine.env });
  assert.match(said, /password is set/);

  const port = await freePort();
  const hub = await startHub({ dataDir: windowsDataDir, program, env: wine.env, bind: null, port, options: ['--open'] });
  try {
    assert.match(hub.serviceBase, new RegExp(`^http://\\d+\\.\\d+\\.\\d+\\.\\d+:${port}/[A-Za-z0-9]{16,}/\\{computer\\}/api_v3/$`));
    const opened = path.join(wine.prefix, 'drive_c', 'opener-calls.txt');
    for (let waited = 0; !existsSync(opened); waited += 200) {
      assert.ok(waited < 20_000, 'the teacher\'s view was not handed to the browser');
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
    assert.ok(readFileSync(opened, 'utf8').includes(`"${hub.teacher}"`), readFileSync(opened, 'utf8'));

    const score = await upload(hub.uploadBase, 'PC-1', 'Misc/backup_udata', scoreBody(3));
    assert.deepEqual([score.status, score.reply.status], [200, 'updated']);

    const first = await upload(hub.uploadBase, 'PC-1', 'Misc/backup_school_mock', mockBody(1700000100000, 'Mock A'));
    assert.deepEqual([first.status, first.reply], [200, { message: 'success' }]);
    const again = await upload(hub.uploadBase, 'PC-1', 'Misc/backup_school_mock', mockBody(1700000900000, 'Mock A'));
    assert.deepEqual([again.status, again.reply], [200, { status: 'taken' }]);

    const stranger = await upload((computer) => hub.uploadBase(computer).replace(hub.classCode, 'A'.repeat(20)),
      'PC-2', 'Misc/backup_udata', scoreBody(1));
    assert.equal(stranger.status, 403);

    const teacher = `http://127.0.0.1:${port}/teacher/`;
    const signIn = (secret) => send(`${teacher}sign-in`, {
      method: 'POST', headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body: new URLSearchParams({ password: secret }).toString(),
    });
    assert.equal((await signIn('wrong password')).status, 401);
    await new Promise((resolve) => setTimeout(resolve, 1100));  // the wait a failed sign-in imposes
    const signedIn = await signIn(password);
    assert.equal(signedIn.status, 200);
    const cookie = signedIn.headers['set-cookie'][0].split(';')[0];
    assert.equal((await get(`${teacher}class`, { Cookie: cookie })).status, 200);
  } finally {
    await hub.stop();
  }

  // What the Windows program wrote, read with Debian's sqlite3: every upload but the stranger's,
  // the score records by their identity, and the password as a self-describing PBKDF2 hash.
  assert.deepEqual(await queryStore(dataDir, 'SELECT computer, path FROM uploads ORDER BY id'),
    [['PC-1', 'Misc/backup_udata'], ['PC-1', 'Misc/backup_school_mock'], ['PC-1', 'Misc/backup_school_mock']]);
  assert.deepEqual(await queryStore(dataDir, 'SELECT list, COUNT(*) FROM score_records GROUP BY list ORDER BY list'),
    [['school-mock', '2'], ['scores', '3']]);
  const [[hash]] = await queryStore(dataDir, "SELECT value FROM hub_values WHERE name = 'teacher_password'");
  assert.match(hash, /^pbkdf2-sha256\$600000\$[0-9a-f]{32}\$[0-9a-f]{64}$/);
  assert.ok(!hash.includes(password));
});
