// The Windows program under wine, serving the views to Linux Chromium: start-up, a test taken
// and marked, the result still there after a restart on the same port with the same browser
// profile; the stored Brotli streams as they are; the account's folders with a non-ASCII name.
import test from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { connect, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { brotliDecompressSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { navigate } from '../e2e/harness.mjs';
import { shots } from '../desktop/harness.mjs';
import { answer, lastScore, markNow, openChooser, question, quiet, record, startTest, useRecord } from '../e2e/assessment-fixtures.mjs';
import { startUpDone } from '../e2e/shell-fixtures.mjs';
import { account, freePort, get, makePrefix, runExe, serveExe } from './wine.mjs';

const userSettings = `C:\\users\\${account}\\AppData\\Roaming\\zozarez.zelu.primary\\settings.json`;
const dataDir = `C:\\users\\${account}\\AppData\\Local\\zozarez.zelu.primary`;
const systemSettings = 'C:\\ProgramData\\zelu-primary\\settings.json';

let wine;
test.before(() => {
  wine = makePrefix();
  mkdirSync(wine.unix('AppData', 'Roaming', 'zozarez.zelu.primary'), { recursive: true });
});
test.after(() => wine?.close());

function writeSettings(values) {
  writeFileSync(wine.unix('AppData', 'Roaming', 'zozarez.zelu.primary', 'settings.json'), JSON.stringify(values));
}

test('--help names the folders of the account, and a broken settings file is named in one line', async () => {
  const help = await runExe(wine, ['--help']);
  assert.equal(help.code, 0);
  for (const folder of [userSettings, dataDir, systemSettings]) assert.ok(help.stdout.includes(folder), `${folder} in:\n${help.stdout}`);

  writeSettings({ window_port: 'near' });
  const broken = await runExe(wine, ['--serve', '--port', '0']);
  assert.equal(broken.code, 2);
  assert.equal(broken.stderr.trim(), `zelu-primary: settings file ${userSettings}: "window_port" must be a port number from 1 to 65535`);
});

test('the data folder is made under the account, and without a browser the program says which one to install', async () => {
  writeSettings({});
  const run = await runExe(wine, []);
  assert.notEqual(run.code, 0);
  assert.match(run.stderr, /no Microsoft Edge, Google Chrome or Chromium is installed/);
  assert.ok(existsSync(wine.unix('AppData', 'Local', 'zozarez.zelu.primary')));
});

test('assets go out as stored with Content-Encoding br; a client without br gets one line naming the browsers', async () => {
  writeSettings({ service_base: '', video_base: 'https://vidéos.école.example' });
  const port = await freePort();
  const server = await serveExe(wine, port);
  try {
    // Header names in any case (here lower case, below as the standard spells them).
    const script = await get(`${server.url}assets/js/functions.js`, { 'accept-encoding': 'gzip, deflate, br' });
    assert.equal(script.status, 200);
    assert.equal(script.headers['content-encoding'], 'br');
    assert.equal(script.headers.vary, 'Accept-Encoding');
    assert.match(brotliDecompressSync(script.body).toString(), /function /);

    // The view carries the bridge with the settings of the account's own file.
    const view = await get(server.url, { 'Accept-Encoding': 'br' });
    assert.equal(view.headers['content-type'], 'text/html; charset=utf-8');
    const html = brotliDecompressSync(view.body).toString();
    assert.match(html, /^<!DOCTYPE html>/i);
    assert.ok(html.includes('"video_base":"https://vidéos.école.example"'), html.slice(0, 400));

    for (const encoding of [undefined, 'gzip, deflate', 'br;q=0']) {
      const refused = await get(`${server.url}assets/js/functions.js`, encoding ? { 'Accept-Encoding': encoding } : {});
      assert.equal(refused.status, 406, encoding);
      assert.equal(refused.body.toString(), 'This program sends its files Brotli-compressed: open it in Microsoft Edge, Google Chrome or Chromium.\n');
    }
    const posted = await new Promise((resolve, reject) => {
      request(server.url, { method: 'POST' }, (response) => { response.resume(); resolve(response); }).on('error', reject).end('x');
    });
    assert.equal(posted.statusCode, 405);
    assert.equal(posted.headers.allow, 'GET, HEAD');
  } finally {
    await server.stop();
  }
});

const bank = () => record({
  mcqs: { Mathematics: [question('w1', { topic_arr: [{ id: '1', name: 'Windows: One' }] }), question('w2', { topic_arr: [{ id: '1', name: 'Windows: One' }] })] },
});

function launchProfile(profile) {
  return chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    viewport: { width: 400, height: 800 },
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

const rows = (page) => page.$$eval('.results-page #userMarkTable tbody tr', (trs) => trs.map((tr) => [...tr.children].map((td) => td.textContent)));

test('home fills, a test is marked, and after a restart on the same port the marksheet still shows it', async () => {
  writeSettings({ service_base: '' });
  const port = await freePort();
  const profile = mkdtempSync(path.join(tmpdir(), 'zelu-wine-profile-'));
  mkdirSync(shots, { recursive: true });
  let server = await serveExe(wine, port);
  let browser;
  try {
    browser = await launchProfile(profile);
    let page = browser.pages()[0] || await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto(server.url);
    await startUpDone(page);
    await page.waitForFunction(() => document.querySelector('.page-current[data-name="index-page"] h6.home-mcqs')?.textContent === 'MCQs');
    await quiet(page);
    await page.screenshot({ path: path.join(shots, 'windows-home.png') });
    // Settings reach the views; read-aloud is the browser's own speech, with no desktop voice.
    assert.deepEqual(await page.evaluate(() => [zeluHost.settings.service_base, typeof zeluHost.speak]), ['', 'undefined']);

    await useRecord(page, bank());
    await openChooser(page);
    await page.uncheck('.popup-zelu #mcq-shuffle');
    await startTest(page, '.popup-zelu .subj-topics[data-subject="Windows: One"]');
    await answer(page, 1, 'a');
    await markNow(page);
    assert.equal((await lastScore(page, 1)).report.percentage, '50.00');
    await page.waitForFunction(() => document.querySelector('.popup-zelu-results.modal-in').getBoundingClientRect().top <= 0);
    await page.screenshot({ path: path.join(shots, 'windows-marked-test.png') });
    assert.deepEqual(errors, []);
    await browser.close();

    await server.stop();
    server = await serveExe(wine, port);
    browser = await launchProfile(profile);
    page = browser.pages()[0] || await browser.newPage();
    const pending = new Set();
    page.on('request', (request) => pending.add(request.url()));
    page.on('requestfinished', (request) => pending.delete(request.url()));
    await page.goto(server.url).catch((error) => { throw new Error(`${error.message}; still waiting for ${[...pending]}`); });
    await startUpDone(page);
    await quiet(page);
    await useRecord(page, bank());
    await navigate(page, '/results/', 'results-page');
    await quiet(page);
    const listed = await rows(page);
    assert.equal(listed.length, 1);
    assert.deepEqual(listed[0].slice(1, 4), ['Mathematics', 'Windows: One', '50.00']);
    await page.screenshot({ path: path.join(shots, 'windows-marksheet-after-restart.png') });
  } finally {
    await browser?.close();
    await server.stop();
    rmSync(profile, { recursive: true, force: true });
  }
});

test('a port held by another program: the program says so, exits non-zero and starts no server', async () => {
  const port = await freePort();
  const holder = createServer((socket) => socket.end('held\n'));
  await new Promise((resolve) => holder.listen(port, '127.0.0.1', resolve));
  try {
    const served = await runExe(wine, ['--serve', '--port', String(port)]);
    assert.equal(served.code, 1);
    assert.equal(served.stderr.trim(), `zelu-primary: cannot serve on 127.0.0.1:${port}: the port is already in use`);

    writeSettings({ window_port: port });
    const window = await runExe(wine, []);
    assert.equal(window.code, 1);
    assert.match(window.stderr, new RegExp(`127\\.0\\.0\\.1:${port}: the port is already in use`));

    const answer = await new Promise((resolve, reject) => {
      const socket = connect(port, '127.0.0.1');
      let text = '';
      socket.on('data', (chunk) => { text += chunk; });
      socket.on('end', () => resolve(text));
      socket.on('error', reject);
    });
    assert.equal(answer, 'held\n');
  } finally {
    holder.close();
  }
});
