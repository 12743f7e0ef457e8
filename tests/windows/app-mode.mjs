// Debian's Chromium started with the arguments the Windows window gives the learner's browser
// (printed by build/host/zelu-browser-arguments), under Xvfb: an app window on `url`, reached
// over the DevTools protocol. As root this Chromium runs only without its sandbox;
// --test-type keeps the warning bar about it away. (Chromium on Linux takes its language from
// the environment, not from --lang, which Windows browsers follow.)
import { execFileSync, spawn } from 'node:child_process';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { root } from '../e2e/harness.mjs';
import { freePort } from './wine.mjs';

const tool = path.join(root, 'build', 'host', 'zelu-browser-arguments');

// The launcher's arguments for `url` and `profile`, as the Windows window makes them.
export const launcherArguments = (url, profile, lang = 'en-US') =>
  execFileSync(tool, [url, profile, lang], { encoding: 'utf8' }).trim().split('\n');

async function retried(what, attempt, tries = 80) {
  for (let left = tries; ; left -= 1) {
    const found = await attempt().catch(() => null);
    if (found) return found;
    if (left <= 0) throw new Error(`${what} did not happen`);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

// Starts the app window; resolves once the program's page is open in it.
export async function openAppWindow(url, profile, lang = 'en-US') {
  const debugging = await freePort();
  const args = launcherArguments(url, profile, lang);
  const browser = spawn(process.env.CHROMIUM || '/usr/bin/chromium',
    [...args, '--no-sandbox', '--test-type', '--disable-gpu', `--remote-debugging-port=${debugging}`], { stdio: 'ignore' });
  const exited = new Promise((resolve) => browser.once('exit', resolve));
  const windowId = await retried('the window\'s appearance', async () => {
    const ids = execFileSync('xdotool', ['search', '--onlyvisible', '--pid', String(browser.pid)], { encoding: 'utf8' });
    return ids.trim().split('\n').filter(Boolean)[0];
  });
  const connected = await retried('the DevTools connection', () => chromium.connectOverCDP(`http://127.0.0.1:${debugging}`), 40);
  const page = connected.contexts()[0].pages().find((each) => each.url().startsWith(url));
  return {
    args,
    windowId,
    page,
    context: connected.contexts()[0],
    async close() {
      await connected.close();
      browser.kill('SIGTERM');
      await exited;
    },
  };
}
