// The arguments the Windows window gives the browser, given to Debian's Chromium under Xvfb: an
// app window of 400x800 on the program's address, with the profile folder it is told (here one
// with spaces and accents in its name), showing the home view.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startServer } from '../e2e/harness.mjs';
import { shots } from '../desktop/harness.mjs';
import { startUpDone } from '../e2e/shell-fixtures.mjs';
import { openAppWindow } from './app-mode.mjs';

const x = (command, ...args) => execFileSync(command, args, { encoding: 'utf8' });

test('the launcher\'s arguments open a 400x800 app window on the home view, with the profile folder given', async (t) => {
  const server = await startServer();
  const base = mkdtempSync(path.join(tmpdir(), 'zelu-app-window-'));
  const profile = path.join(base, 'Ngoné Ndiaye', 'zozarez.zelu.primary', 'browser');
  const app = await openAppWindow(server.url, profile);
  t.after(async () => {
    await app.close();
    await server.stop();
    rmSync(base, { recursive: true, force: true });
  });
  assert.deepEqual(app.args.filter((arg) => /^--(app|window-size|user-data-dir|lang)=/.test(arg)),
    [`--app=${server.url}`, '--window-size=400,800', `--user-data-dir=${profile}`, '--lang=en-US']);
  const { page, windowId: id } = app;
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
});
