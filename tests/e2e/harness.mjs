// Runs the real program in serve mode and drives its views in Debian's Chromium.
import { spawn } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';

export const root = path.resolve(import.meta.dirname, '../..');
export const binary = process.env.ZELU_BINARY || path.join(root, 'build', 'zelu-primary');
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

// Starts `zelu-primary --serve --port 0`; resolves once it has printed its address. Without
// `settings` the program names no web service, so tests not about uploads send nothing (the
// browser would log every failed upload to the shipped address as a console error); `{}`
// gives the shipped defaults.
export async function startServer({ settings, args = [] } = {}) {
  const dir = mkdtempSync(path.join(tmpdir(), 'zelu-e2e-'));
  const settingsFile = path.join(dir, 'settings.json');
  writeFileSync(settingsFile, JSON.stringify(settings || { service_base: '' }));
  const child = spawn(binary, ['--serve', '--port', '0', '--settings', settingsFile, '--data-dir', dir, ...args], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const url = await new Promise((resolve, reject) => {
    const lines = createInterface({ input: child.stdout });
    lines.once('line', (line) => {
      const match = /^serving (http:\/\/127\.0\.0\.1:\d+\/)$/.exec(line);
      match ? resolve(match[1]) : reject(new Error(`unexpected first line: ${line}`));
    });
    child.once('exit', (code) => reject(new Error(`server exited with ${code}: ${stderr}`)));
  });
  return {
    url,
    child,
    async stop() {
      if (child.exitCode === null) {
        const exited = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        await exited;
      }
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// `env`: variables added to the browser's environment.
export function launchBrowser({ env } = {}) {
  return chromium.launch({
    executablePath: chromiumPath,
    env: env ? { ...process.env, ...env } : undefined,
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--autoplay-policy=no-user-gesture-required',
    ],
  });
}

// Opens the entry view in a fresh context (an empty store) with the window's 400x800 size.
// `errors` collects console errors and uncaught exceptions of the page.
// Options: locale ('en-US' / 'fr-FR'), clock (install Playwright's fake clock first),
// offline, beforeLoad(context) for init scripts or routes, path (default '/').
export async function openApp(browser, server, { locale = 'en-US', clock = false, beforeLoad, path: start = '' } = {}) {
  const context = await browser.newContext({ locale, viewport: { width: 400, height: 800 } });
  if (clock) await context.clock.install();
  if (beforeLoad) await beforeLoad(context);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(server.url + start);
  await page.waitForFunction(() => typeof window.mainView === 'object' && typeof window.getItem === 'function');
  return { context, page, errors };
}

// Writes fixtures into the store through the page (awaited), e.g. { uscore_status_5: [...] }.
export async function seedStore(page, entries) {
  await page.evaluate(async (values) => {
    for (const [key, value] of Object.entries(values)) await setItem(key, value);
  }, entries);
}

// Reads store keys through the page.
export function readStore(page, ...keys) {
  return page.evaluate(async (names) => {
    const out = {};
    for (const name of names) out[name] = await getItem(name);
    return out;
  }, keys);
}

// Waits until the main view's router has finished its page transition.
export async function settled(page) {
  await page.waitForFunction(() => mainView.router.allowPageChange === true);
}

// Pushes a route on the main view and waits until its page is the current one.
export async function navigate(page, route, viewName) {
  await settled(page);
  await page.evaluate((url) => mainView.router.navigate(url), route);
  await page.waitForSelector(`.page-current[data-name="${viewName}"]`);
  await settled(page);
}

// Pops the current page and waits until the transition is over.
export async function goBack(page) {
  await settled(page);
  await page.evaluate(() => mainView.router.back());
  await settled(page);
}

// One server and one browser for a whole test file: call in the file's top level.
export function useProgram(test, options = {}) {
  const shared = {};
  test.before(async () => {
    shared.server = await startServer(options);
    shared.browser = await launchBrowser();
  });
  test.after(async () => {
    await shared.browser?.close();
    await shared.server?.stop();
  });
  return shared;
}
