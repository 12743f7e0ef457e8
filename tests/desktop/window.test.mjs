// The real window: WebKitGTK under Xvfb (run by scripts/test.sh through xvfb-run).
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, existsSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { binary, fakeDesktop, probeScript, readOpened, shots, startWindow, title } from './harness.mjs';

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
        refused: await reply(zeluHost.open('tel:+')),
        phone: await reply(zeluHost.open('tel:+237677000000')),
        mail: await reply(zeluHost.open('mailto:info@zelu.example')),
      });
      // A "_blank" link, which the bridge hands to the desktop even when a script clicks it,
      // and an outside link without a target, which goes to the desktop when the learner
      // clicks it (the test clicks it for real) and not when a script does: the window stays
      // on the app either way.
      const blank = document.createElement('a');
      blank.href = 'https://www.example.org/blank';
      blank.className = 'external';
      blank.target = '_blank';
      document.body.appendChild(blank);
      blank.click();
      const external = document.createElement('a');
      external.href = 'https://www.example.org/external';
      external.className = 'external';
      external.textContent = 'outside';
      external.style.cssText = 'position:fixed;left:0;top:0;width:400px;height:100px;z-index:2147483647;background:#fff';
      document.body.appendChild(external);
      const scripted = document.createElement('a');
      scripted.href = 'https://www.example.org/scripted';
      scripted.className = 'external';
      document.body.appendChild(scripted);
      scripted.click();
      probe('links', {});
      await new Promise((resolve) => external.addEventListener('click', resolve));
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
    assert.deepEqual(open.phone, { value: 'opened' });
    assert.deepEqual(open.mail, { value: 'opened' });
    await window.probe('links');
    x('xdotool', 'mousemove', '--window', id, '200', '50', 'click', '1');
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
    assert.ok(opened.includes('tel:+237677000000'), opened.join(','));
    assert.ok(!opened.includes('tel:+'), opened.join(','));
    assert.ok(!opened.includes('https://www.example.org/scripted'), opened.join(','));
  } finally {
    const { code } = await window.close();
    assert.equal(code, 0, window.stderr());
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a script of the app page cannot take the window to an outside address, nor open one', async () => {
  // A real page elsewhere, which the window would show if the navigation went through.
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    response.end('<!doctype html><title>elsewhere</title><p>elsewhere</p>');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const elsewhere = `http://127.0.0.1:${server.address().port}`;
  const dir = mkdtempSync(path.join(tmpdir(), 'zelu-window-'));
  const desktop = fakeDesktop(dir);
  const window = startWindow({
    dataDir: dir,
    env: desktop.env,
    script: probeScript(`
      const popup = window.open(${JSON.stringify(elsewhere + '/popup')});
      location.href = ${JSON.stringify(elsewhere + '/away')};
      // Still here only if the window stayed on the app.
      setTimeout(() => probe('stayed', { href: location.href, popup: String(popup) }), 2500);
    `),
  });
  try {
    const stayed = await window.probe('stayed', 30000);
    assert.match(stayed.href, /^zelu:\/\/app\//);
    assert.equal(stayed.popup, 'null');
    assert.deepEqual(readOpened(desktop.opened), []);
  } finally {
    await window.close();
    server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a second start on the same data brings the open window forward and leaves the data alone', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'zelu-window-'));
  const first = startWindow({
    dataDir: dir,
    script: probeScript(`
      // Once start-up has stored the class list, the learner switches class and marks a test.
      for (let tries = 0; tries < 120 && !(await getItem('users')); tries += 1) await new Promise((r) => setTimeout(r, 250));
      await setItem('userData', students.f2);
      await setItem('uscore_status_2', [{ topic: 'kept', percentage: 75 }]);
      probe('ready', {});
      // Read back well after the second start has come and gone.
      setTimeout(async () => probe('after', {
        active: (await getItem('userData'))._key, scores: await getItem('uscore_status_2'),
      }), 12000);
    `),
  });
  try {
    await first.probe('ready');
    const started = Date.now();
    const second = startWindow({ dataDir: dir, script: probeScript(`probe('second-window', {});`) });
    const { code } = await Promise.race([
      second.exited,
      new Promise((resolve) => setTimeout(() => resolve({ code: 'still running' }), 10000)),
    ]);
    if (code === 'still running') await second.close();
    assert.equal(code, 0, second.stderr());
    assert.ok(Date.now() - started < 10000);
    assert.doesNotMatch(second.stderr(), /another window/);
    const shown = x('xdotool', 'search', '--onlyvisible', '--name', title).trim().split('\n').filter(Boolean);
    assert.equal(shown.length, 1);
    const after = await first.probe('after');
    assert.equal(String(after.active), '2');
    assert.deepEqual(after.scores, [{ topic: 'kept', percentage: 75 }]);
  } finally {
    await first.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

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

test('the window serves the edition the settings choose, over one store kept across the switch', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'zelu-window-'));
  const settings = path.join(dir, 'settings.json');
  const script = probeScript(`
    const before = await getItem('edition_probe');
    await setItem('edition_probe', (before || []).concat(students.f5._key));
    probe('edition', { active: students.f5._key, system: students.f5.user.system_public, before: before });
  `);
  const run = async (edition) => {
    writeFileSync(settings, JSON.stringify({ service_base: '', content_edition: edition }));
    const window = startWindow({ dataDir: dir, script, args: ['--settings', settings] });
    const seen = await window.probe('edition');
    assert.equal((await window.close()).code, 0);
    return seen;
  };
  try {
    assert.deepEqual(await run('francophone'), { name: 'edition', active: '15', system: 'Primaire francophone', before: null });
    assert.deepEqual(await run('anglophone'), { name: 'edition', active: '5', system: 'Anglophone Primary', before: ['15'] });
    assert.deepEqual(await run('francophone'), { name: 'edition', active: '15', system: 'Primaire francophone', before: ['15', '5'] });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('--view opens another file of the store, and every file comes with the build that made it', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'zelu-window-'));
  const window = startWindow({
    dataDir: dir,
    args: ['--view', '/bench/floor.html'],
    script: probeScript(`
      while (!window.benchReady) await new Promise((resolve) => setTimeout(resolve, 100));
      const answer = await fetch('/assets/js/functions.js');
      probe('floor', {
        path: location.pathname, title: document.title,
        headers: [answer.headers.get('cache-control'), answer.headers.get('etag')],
        classes: (await localforage.getItem('users')).length,
      });
    `),
  });
  try {
    const floor = await window.probe('floor');
    assert.deepEqual([floor.path, floor.title], ['/bench/floor.html', 'floor']);
    assert.equal(floor.headers[0], 'no-cache');
    assert.match(floor.headers[1], /^"[0-9a-f]{20}"$/);
    assert.equal(floor.classes, 6);  // its writes are done
  } finally {
    assert.equal((await window.close()).code, 0, window.stderr());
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
