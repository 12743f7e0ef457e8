// The Windows window's launch under wine: the program finds the learner's browser in its usual
// folder, starts it on the program's own port with a profile folder in the account's data
// folder, lives as long as the browser's process, and a second start starts nothing more. No
// Windows browser runs under wine, so a small program in the browser's place notes how it was
// started; tests/windows/app-window.test.mjs gives the same arguments to a real Chromium.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { account, exe, freePort, get, makePrefix, runExe } from './wine.mjs';

let wine;
test.before(() => { wine = makePrefix(); });
test.after(() => wine?.close());

// The status a GET of `url` gets; none when nothing listens there.
const answers = (url) => get(url, { 'Accept-Encoding': 'br' }).then((response) => response.status, () => null);

async function until(check, what, timeout = 30000) {
  for (const deadline = Date.now() + timeout; Date.now() < deadline;) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  throw new Error(`${what} did not happen`);
}

test('the browser is started on the program\'s port and profile, the program lives as long as it, a second start opens nothing more', async () => {
  const browserFolder = wine.unix('AppData', 'Local', 'Chromium', 'Application');
  mkdirSync(browserFolder, { recursive: true });
  execFileSync('x86_64-w64-mingw32-gcc-posix', ['-municode', '-O1', '-o', path.join(browserFolder, 'chrome.exe'),
    path.join(import.meta.dirname, 'recording-browser.c')]);
  const port = await freePort();
  mkdirSync(wine.unix('AppData', 'Roaming', 'zozarez.zelu.primary'), { recursive: true });
  writeFileSync(wine.unix('AppData', 'Roaming', 'zozarez.zelu.primary', 'settings.json'), JSON.stringify({ window_port: port }));
  const first = spawn('wine', [exe], { env: wine.env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  first.stderr.on('data', (chunk) => { stderr += chunk; });
  const exited = new Promise((resolve) => first.once('exit', resolve));
  const notes = path.join(browserFolder, 'command-lines.txt');
  const started = () => (existsSync(notes) ? readFileSync(notes, 'utf8').split('\n').filter(Boolean) : []);
  try {
    await until(() => started().length === 1 || first.exitCode !== null, 'the browser\'s start');
    assert.equal(first.exitCode, null, stderr);
    const home = `C:\\users\\${account}\\AppData\\Local`;
    assert.equal(started()[0],
      `${home}\\Chromium\\Application\\chrome.exe --app=http://127.0.0.1:${port}/index.html --window-size=400,800 ` +
      `--user-data-dir=${home}\\zozarez.zelu.primary\\browser --no-first-run --no-default-browser-check ` +
      '--disable-features=Translate --lang=en-US');
    assert.equal(await answers(`http://127.0.0.1:${port}/`), 200);

    const second = await runExe(wine, []);
    assert.equal(second.code, 0, second.stderr);
    assert.equal(started().length, 1);
    assert.equal(first.exitCode, null);
  } finally {
    writeFileSync(path.join(browserFolder, 'close'), '');
  }
  assert.equal(await exited, 0);
  assert.equal(await answers(`http://127.0.0.1:${port}/`), null);
});
