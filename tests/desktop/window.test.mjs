// The real window: WebKitGTK under Xvfb (run by scripts/test.sh through xvfb-run).
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';

const root = path.resolve(import.meta.dirname, '../..');
const binary = process.env.ZELU_BINARY || path.join(root, 'build', 'zelu-primary');
const shots = path.join(root, 'test-results');
const title = 'Zelu Zozarez Rozodav';

// A desktop whose default handler for web, mail and telephone addresses writes them to a file,
// so what the program hands to the desktop can be read back.
function fakeDesktop(dir) {
  const opened = path.join(dir, 'opened.txt');
  const apps = path.join(dir, 'data', 'applications');
  mkdirSync(apps, { recursive: true });
  mkdirSync(path.join(dir, 'config'), { recursive: true });
  const opener = path.join(dir, 'opener.sh');
  writeFileSync(opener, `#!/bin/sh\necho "$1" >> '${opened}'\n`, { mode: 0o755 });
  writeFileSync(path.join(apps, 'zelu-test-opener.desktop'), [
    '[Desktop Entry]', 'Type=Application', 'Name=Opener', `Exec=${opener} %u`,
    'MimeType=x-scheme-handler/https;x-scheme-handler/http;x-scheme-handler/mailto;x-scheme-handler/tel;', '',
  ].join('\n'));
  const handlers = ['https', 'http', 'mailto', 'tel'].map((s) => `x-scheme-handler/${s}=zelu-test-opener.desktop`);
  writeFileSync(path.join(dir, 'config', 'mimeapps.list'), ['[Default Applications]', ...handlers, ''].join('\n'));
  return { opened, env: { XDG_DATA_HOME: path.join(dir, 'data'), XDG_CONFIG_HOME: path.join(dir, 'config') } };
}

// Starts the window with a script run in every view; resolves the lines it logs as "PROBE {...}".
function startWindow({ dataDir, script, env = {} }) {
  const scriptFile = path.join(dataDir, 'probe.js');
  writeFileSync(scriptFile, script);
  const child = spawn(binary, ['--data-dir', dataDir, '--run-script', scriptFile], {
    env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'],
  });
  const probes = [];
  const waiters = [];
  let stderr = '';
  // The web view writes console messages to either stream.
  for (const stream of [child.stdout, child.stderr]) {
    createInterface({ input: stream }).on('line', (line) => {
      if (stream === child.stderr) stderr += line + '\n';
      const at = line.indexOf('PROBE ');
      if (at < 0) return;
      probes.push(JSON.parse(line.slice(at + 6)));
      waiters.splice(0).forEach((wake) => wake());
    });
  }
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  return {
    child,
    exited,
    stderr: () => stderr,
    async probe(name, timeout = 20000) {
      const deadline = Date.now() + timeout;
      for (;;) {
        const found = probes.find((p) => p.name === name);
        if (found) return found;
        if (Date.now() > deadline) throw new Error(`no probe "${name}"; stderr: ${stderr}`);
        await Promise.race([new Promise((r) => waiters.push(r)), new Promise((r) => setTimeout(r, 250))]);
      }
    },
    async close() {
      child.kill('SIGTERM');
      return exited;
    },
  };
}

function x(command, ...args) {
  return execFileSync(command, args, { encoding: 'utf8' });
}

// The program's visible top-level window.
async function findWindow() {
  for (let tries = 0; tries < 80; tries += 1) {
    let ids = [];
    try { ids = x('xdotool', 'search', '--name', title).trim().split('\n').filter(Boolean); } catch { /* none yet */ }
    const shown = ids.find((id) => x('xwininfo', '-id', id).includes('IsViewable'));
    if (shown) return shown;
    await new Promise((r) => setTimeout(r, 250));
  }
  throw new Error('the window did not appear');
}

function geometry(id) {
  const info = x('xwininfo', '-id', id);
  return { width: Number(/Width: (\d+)/.exec(info)[1]), height: Number(/Height: (\d+)/.exec(info)[1]) };
}

const probeScript = (body) => `
  function probe(name, value) { console.log('PROBE ' + JSON.stringify(Object.assign({ name: name }, value))); }
  if (window.top === window) window.addEventListener('load', function () { setTimeout(async function () {
    try { ${body} } catch (error) { probe('error', { message: String(error) }); }
  }, 300); });
`;

test('the window opens at 400x800, refuses a resize, shows the entry view and answers greet', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'zelu-window-'));
  const desktop = fakeDesktop(dir);
  const window = startWindow({
    dataDir: dir,
    env: desktop.env,
    script: probeScript(`
      const reply = (promise) => promise.then((value) => ({ value }), (error) => ({ error: String(error && error.message || error) }));
      probe('view', {
        width: innerWidth, height: innerHeight, href: location.href,
        home: document.querySelectorAll('.page[data-name="index-page"]').length,
        app: typeof app === 'object' && app.name,
      });
      probe('greet', {
        ada: await reply(zeluHost.invoke('greet', { name: 'Ada' })),
        missing: await reply(zeluHost.invoke('greet', {})),
        number: await reply(zeluHost.invoke('greet', { name: 5 })),
        hello: await reply(zeluHost.invoke('hello', {})),
      });
      probe('open', {
        refused: await reply(zeluHost.open('tel:+237677000000')),
        mail: await reply(zeluHost.open('mailto:info@zelu.example')),
      });
      // A "_blank" link and an outside link without a target: both go to the desktop, and the
      // window stays on the app.
      for (const [href, target] of [['https://www.example.org/blank', '_blank'], ['https://www.example.org/external', null]]) {
        const a = document.createElement('a');
        a.href = href;
        a.className = 'external';
        if (target) a.target = target;
        a.textContent = href;
        document.body.appendChild(a);
        a.click();
      }
      setTimeout(() => probe('after-links', { href: location.href }), 1500);
    `),
  });
  try {
    const view = await window.probe('view');
    assert.deepEqual({ width: view.width, height: view.height }, { width: 400, height: 800 });
    assert.match(view.href, /^zelu:\/\/app\//);
    assert.equal(view.home, 1);
    assert.equal(view.app, 'zelu zozarez');

    const id = await findWindow();
    assert.deepEqual(geometry(id), { width: 400, height: 800 });
    x('xdotool', 'windowsize', id, '900', '500');
    await new Promise((r) => setTimeout(r, 1000));
    assert.deepEqual(geometry(id), { width: 400, height: 800 });
    assert.match(x('xprop', '-id', id, 'WM_NAME'), /"Zelu Zozarez Rozodav"/);
    assert.match(x('xprop', '-id', id, 'WM_CLASS'), /"zelu-primary"/);
    assert.match(x('xprop', '-id', id, '-notype', '-len', '12', '_NET_WM_ICON'), /Icon \(256 x 256\)/);

    const greet = await window.probe('greet');
    assert.deepEqual(greet.ada, { value: "Hello, Ada! You've been greeted from C++!" });
    assert.match(greet.missing.error, /name/);
    assert.match(greet.missing.error, /greet/);
    assert.match(greet.number.error, /name.*greet|greet.*name/);
    assert.deepEqual(greet.hello, { error: 'command hello not found' });

    const open = await window.probe('open');
    assert.match(open.refused.error, /not allowed/);
    assert.deepEqual(open.mail, { value: 'opened' });
    const after = await window.probe('after-links');
    assert.match(after.href, /^zelu:\/\/app\//);

    mkdirSync(shots, { recursive: true });
    const shot = path.join(shots, 'desktop-window.png');
    execFileSync('sh', ['-c', `xwd -silent -id ${id} | xwdtopnm 2>/dev/null | pnmtopng > "${shot}"`]);
    assert.ok(existsSync(shot));

    for (let tries = 0; tries < 40 && !readOpened(desktop.opened).includes('https://www.example.org/external'); tries += 1) {
      await new Promise((r) => setTimeout(r, 250));
    }
    const opened = readOpened(desktop.opened);
    assert.ok(opened.includes('mailto:info@zelu.example'), opened.join(','));
    assert.ok(opened.includes('https://www.example.org/blank'), opened.join(','));
    assert.ok(opened.includes('https://www.example.org/external'), opened.join(','));
    assert.ok(!opened.some((line) => line.startsWith('tel:')), opened.join(','));
  } finally {
    const { code } = await window.close();
    assert.equal(code, 0, window.stderr());
    rmSync(dir, { recursive: true, force: true });
  }
});

function readOpened(file) {
  return existsSync(file) ? readFileSync(file, 'utf8').trim().split('\n').filter(Boolean) : [];
}

test('a value written to the store is there after the program is closed and started again', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'zelu-window-'));
  const script = probeScript(`
    const before = await getItem('desktop_probe');
    const runs = (before && before.runs || 0) + 1;
    await setItem('desktop_probe', { runs: runs, note: 'kept across runs' });
    probe('store', { before: before, runs: runs });
  `);
  try {
    const first = startWindow({ dataDir: dir, script });
    assert.deepEqual((await first.probe('store')).before, null);
    assert.equal((await first.close()).code, 0);
    const second = startWindow({ dataDir: dir, script });
    assert.deepEqual((await second.probe('store')).before, { runs: 1, note: 'kept across runs' });
    assert.equal((await second.close()).code, 0);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('without a display the program stops at once saying it cannot run', () => {
  const env = { ...process.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  let failure;
  try {
    execFileSync(binary, ['--data-dir', mkdtempSync(path.join(tmpdir(), 'zelu-nodisplay-'))], { env, encoding: 'utf8', stdio: 'pipe', timeout: 20000 });
  } catch (error) {
    failure = error;
  }
  assert.ok(failure, 'the program ran without a display');
  assert.notEqual(failure.status, 0);
  assert.match(failure.stderr, /the application cannot run: .+/);
});
