// The arguments the Windows window gives the browser, given to Debian's Chromium under Xvfb: an
// app window of 400x800 on the program's address, with the profile folder it is told (here one
// with spaces and accents in its name), showing the home view. (Chromium on Linux takes its
// language from the environment, not from --lang, which Windows browsers follow.)
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { root, startServer } from '../e2e/harness.mjs';
import { shots } from '../desktop/harness.mjs';
import { startUpDone } from '../e2e/shell-fixtures.mjs';
import { freePort } from './wine.mjs';

const tool = path.join(root, 'build', 'host', 'zelu-browser-arguments');
const x = (command, ...args) => execFileSync(command, args, { encoding: 'utf8' });

async function visibleWindowOf(pid) {
  for (let tries = 0; tries < 80; tries += 1) {
    let ids = [];
    try { ids = x('xdotool', 'search', '--onlyvisible', '--pid', String(pid)).trim().split('\n').filter(Boolean); } catch { /* none yet */ }
    if (ids.length) return ids[0];
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  throw new Error('no window appeared');
}

test('the launcher\'s arguments open a 400x800 app window on the home view, with the profile folder given', async (t) => {
  const server = await startServer();
  const base = mkdtempSync(path.join(tmpdir(), 'zelu-app-window-'));
  const profile = path.join(base, 'Ngoné Ndiaye', 'zozarez.zelu.primary', 'browser');
  const debugging = await freePort();
  const args = x(tool, server.url, profile, 'en-US').trim().split('\n');
  assert.deepEqual(args.filter((arg) => /^--(app|window-size|user-data-dir|lang)=/.test(arg)),
    [`--app=${server.url}`, '--window-size=400,800', `--user-data-dir=${profile}`, '--lang=en-US']);
  // As root this Chromium runs only without its sandbox; --test-type keeps the warning bar about it away.
  const browser = spawn(process.env.CHROMIUM || '/usr/bin/chromium',
    [...args, '--no-sandbox', '--test-type', '--disable-gpu', `--remote-debugging-port=${debugging}`], { stdio: 'ignore' });
  const browserExited = new Promise((resolve) => browser.once('exit', resolve));
  t.after(async () => {
    browser.kill('SIGTERM');
    await browserExited;
    await server.stop();
    rmSync(base, { recursive: true, force: true });
  });

  const id = await visibleWindowOf(browser.pid);
  const connected = await (async () => {
    for (let tries = 0; ; tries += 1) {
      try { return await chromium.connectOverCDP(`http://127.0.0.1:${debugging}`); } catch (error) {
        if (tries > 40) throw error;
        await new Promise((resolve) => setTimeout(resolve, 250));
      }
    }
  })();
  const page = connected.contexts()[0].pages().find((each) => each.url().startsWith(server.url));
  assert.ok(page, 'the app page is open');
  await page.waitForFunction(() => typeof window.mainView === 'object' && typeof window.getItem === 'function');
  await startUpDone(page);
  await page.waitForFunction(() => document.querySelector('.page-current[data-name="index-page"] h6.home-mcqs')?.textContent === 'MCQs');
  // No address bar or tabs: the page has the window's whole width.
  assert.equal(await page.evaluate(() => innerWidth), 400);

  const info = x('xwininfo', '-id', id);
  assert.equal(Number(/Width: (\d+)/.exec(info)[1]), 400, info);
  assert.equal(Number(/Height: (\d+)/.exec(info)[1]), 800, info);
  assert.ok(existsSync(profile) && readdirSync(profile).includes('Default'), 'the profile lives in the folder given');

  mkdirSync(shots, { recursive: true });
  const shot = path.join(shots, 'windows-app-window.png');
  execFileSync('sh', ['-c', `xwd -silent -id ${id} | xwdtopnm 2>/dev/null | pnmtopng > "${shot}"`]);
  assert.ok(existsSync(shot));
  await connected.close();
});
