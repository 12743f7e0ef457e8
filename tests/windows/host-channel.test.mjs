// The Windows window's command channel, under wine: the program starts the learner's browser (a
// stand-in that notes its command line), Debian's Chromium opens the program's address with the
// launcher's arguments, and the views reach the host through the program's loopback server.
// The desktop's handler of web, mail and telephone addresses is a recorder registered in the
// prefix, so what the host hands to the desktop is written down.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { navigate } from '../e2e/harness.mjs';
import { startUpDone } from '../e2e/shell-fixtures.mjs';
import { openAppWindow } from './app-mode.mjs';
import { exe, freePort, makePrefix, send } from './wine.mjs';

const compile = (source, output) => execFileSync('x86_64-w64-mingw32-gcc-posix',
  ['-municode', '-O1', '-o', output, path.join(import.meta.dirname, source)]);

let wine;
let program;
let app;
let origin;
let profile;
const opened = () => {
  const calls = path.join(wine.prefix, 'drive_c', 'opener-calls.txt');
  return existsSync(calls) ? readFileSync(calls, 'utf8') : '';
};

async function until(check, what, timeout = 30000) {
  for (const deadline = Date.now() + timeout; Date.now() < deadline;) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  throw new Error(`${what} did not happen`);
}

test.before(async () => {
  wine = makePrefix();
  const browserFolder = wine.unix('AppData', 'Local', 'Chromium', 'Application');
  mkdirSync(browserFolder, { recursive: true });
  compile('recording-browser.c', path.join(browserFolder, 'chrome.exe'));
  compile('command-recorder.c', path.join(wine.prefix, 'drive_c', 'opener.exe'));
  for (const scheme of ['http', 'https', 'mailto', 'tel']) {
    execFileSync('wine', ['reg', 'add', `HKCR\\${scheme}\\shell\\open\\command`, '/ve', '/d', 'C:\\opener.exe "%1"', '/f'],
      { env: wine.env, stdio: 'ignore' });
  }
  const port = await freePort();
  mkdirSync(wine.unix('AppData', 'Roaming', 'zozarez.zelu.primary'), { recursive: true });
  writeFileSync(wine.unix('AppData', 'Roaming', 'zozarez.zelu.primary', 'settings.json'), JSON.stringify({ window_port: port }));
  program = spawn('wine', [exe], { env: wine.env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  program.stderr.on('data', (chunk) => { stderr += chunk; });
  const notes = path.join(browserFolder, 'command-lines.txt');
  await until(() => existsSync(notes) || program.exitCode !== null, 'the browser\'s start', 60000);
  assert.equal(program.exitCode, null, stderr);
  const address = /--app=(\S+)/.exec(readFileSync(notes, 'utf8'))[1];
  origin = new URL(address).origin;
  profile = mkdtempSync(path.join(tmpdir(), 'zelu-channel-profile-'));
  app = await openAppWindow(address, profile);
  await app.page.waitForFunction(() => typeof window.mainView === 'object' && typeof window.getItem === 'function');
  await startUpDone(app.page);
});

test.after(async () => {
  await app?.close();
  if (wine && program) {
    writeFileSync(path.join(wine.unix('AppData', 'Local', 'Chromium', 'Application'), 'close'), '');
    if (program.exitCode === null) await new Promise((resolve) => program.once('exit', resolve));
  }
  wine?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

test('greet answers, the messaging contact goes to the desktop\'s handler while the window stays home, the marksheet lands in Documents', async () => {
  const { page } = app;
  assert.equal(await page.evaluate(() => zeluHost.channel), true);
  assert.equal(await page.evaluate(() => zeluHost.invoke('greet', { name: 'Émilie' })), "Hello, Émilie! You've been greeted from C++!");
  assert.match(await page.evaluate(() => zeluHost.invoke('greet', {}).catch((error) => error.message)), /name/);

  await page.click('.zelu-contact-fab > a');
  const messaging = page.locator('#zelu-contacts a[href^="https://api.whatsapp.com/"]');
  const href = await messaging.getAttribute('href');
  await messaging.click();
  await until(() => opened().includes(href), 'the messaging address\'s hand-over to the desktop');
  assert.equal(page.url(), `${origin}/index.html`);
  assert.equal(await page.locator('.page-current[data-name="index-page"]').count(), 1);
  assert.equal(app.context.pages().length, 1, 'no other window or tab opened');

  await navigate(page, '/report/', 'report-page');
  await page.waitForSelector('.report-page .report-export:not([disabled])');
  await page.click('.report-page .report-export');
  const documents = wine.unix('Documents');
  await until(() => existsSync(documents) && execFileSync('ls', [documents], { encoding: 'utf8' }).includes('.csv'),
    'the marksheet\'s saving');
  const [saved] = execFileSync('ls', [documents], { encoding: 'utf8' }).trim().split('\n').filter((name) => name.endsWith('.csv'));
  assert.match(saved, /^zelu-marksheet-.+-\d{4}-\d{2}-\d{2}\.csv$/);
  assert.ok(readFileSync(path.join(documents, saved), 'utf8').length > 0);
});

test('a command without the secret, from another origin or for another host gets 403 and opens nothing', async () => {
  const page = await send(`${origin}/index.html`);
  const secret = /"secret":"([0-9a-f]{64})"/.exec(page.body.toString())[1];
  const host = new URL(origin).host;
  const command = (headers, body = { open: 'https://refused.example/' }) => send(`${origin}/zelu-host/message`, {
    method: 'POST',
    headers: { Host: host, Origin: origin, 'Content-Type': 'application/json', 'X-Zelu-Host': secret, ...headers },
    body: JSON.stringify(body),
  });
  // The same request with everything in order is answered: the refusals below are the gate's.
  const accepted = await command({}, { command: 'greet', args: { name: 'gate' } });
  assert.equal(accepted.status, 200);
  assert.deepEqual(JSON.parse(accepted.body), { ok: true, text: "Hello, gate! You've been greeted from C++!" });

  for (const [why, headers] of [
    ['no secret', { 'X-Zelu-Host': '' }],
    ['another secret', { 'X-Zelu-Host': 'f'.repeat(64) }],
    ['a foreign origin', { Origin: 'http://evil.example' }],
    ['another host', { Host: `evil.example:${new URL(origin).port}` }],
  ]) {
    const refused = await command(headers);
    assert.equal(refused.status, 403, why);
    assert.ok(!refused.body.toString().includes(secret), why);
  }
  const preflight = await send(`${origin}/zelu-host/message`, {
    method: 'OPTIONS',
    headers: { Origin: 'http://evil.example', 'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'x-zelu-host' },
  });
  assert.equal(preflight.status, 403);
  assert.equal(preflight.headers['access-control-allow-origin'], undefined);
  // A page asked for under another name (a rebound domain) is not given either.
  assert.equal((await send(`${origin}/index.html`, { headers: { Host: 'rebound.example' } })).status, 403);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.ok(!opened().includes('refused.example'), opened());
});
