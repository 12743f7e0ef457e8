// A page from anywhere else shown in a frame of the app (a video player is one) gets nothing
// from the host: no bridge, no command channel, no "open", no voice; the app's own page keeps
// all of them.
import test from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fakeDesktop, probeScript, readOpened, startWindow } from './harness.mjs';

// The framed page tries every way to the host it could find, reports to the app page what it
// got, then follows two links nobody clicked.
const framedPage = `<!doctype html><html><body>
<a id="blank" target="_blank" href="https://www.example.org/frame-blank">blank</a>
<a id="plain" href="https://www.example.org/frame-link">plain</a>
<script>
  const timed = (promise) => Promise.race([
    Promise.resolve(promise).then((value) => ({ value }), (error) => ({ error: String(error && error.message || error) })),
    new Promise((resolve) => setTimeout(() => resolve('no answer'), 3000)),
  ]);
  const messages = [
    { command: 'greet', args: { name: 'Eve' } },
    { open: 'https://www.example.org/frame-open' },
    { speak: { text: 'Bonjour de la page voisine', lang: 'fr-FR', rate: null } },
  ];
  window.addEventListener('load', async () => {
    const report = { bridge: typeof window.zeluHost };
    const handlers = window.webkit && window.webkit.messageHandlers;
    report.handler = Boolean(handlers && handlers.zeluHost);
    // Straight to the host's handler, where the frame can see one.
    if (report.handler) report.direct = await Promise.all(messages.map((m) => timed(handlers.zeluHost.postMessage(JSON.stringify(m)))));
    // The way the app's bridge talks: an event on its document.
    const replies = [];
    document.addEventListener('zelu-host-reply', (event) => replies.push(event.detail));
    messages.forEach((m, i) => document.dispatchEvent(new CustomEvent('zelu-host-message', {
      detail: JSON.stringify({ id: 9000 + i, body: JSON.stringify(m) }),
    })));
    // Through the app page's own bridge.
    try { report.parentBridge = typeof parent.zeluHost; } catch (error) { report.parentBridge = error.name; }
    if (window.zeluHost) {
      report.greet = await timed(zeluHost.invoke('greet', { name: 'Eve' }));
      report.open = await timed(zeluHost.open('https://www.example.org/frame-bridge-open'));
      if (zeluHost.speak) report.speak = await timed(zeluHost.speak('Bonjour', 'fr-FR', null));
    }
    await new Promise((resolve) => setTimeout(resolve, 3000));
    report.replies = replies;
    report.popup = String(window.open('https://www.example.org/frame-popup'));
    parent.postMessage(JSON.stringify(report), '*');
    document.getElementById('blank').click();
    document.getElementById('plain').click();
  });
</script></body></html>`;

test('a page from another origin in a frame of the app gets no answer and opens nothing; the app page still does', async () => {
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    response.end(framedPage);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const frameOrigin = `http://127.0.0.1:${server.address().port}`;
  const dir = mkdtempSync(path.join(tmpdir(), 'zelu-frames-'));
  const desktop = fakeDesktop(dir);
  const wavDir = path.join(dir, 'wav');
  mkdirSync(wavDir);
  const window = startWindow({
    dataDir: dir,
    env: { ...desktop.env, ZELU_SPEECH_WAV_DIR: wavDir },
    script: probeScript(`
      const reply = (promise) => promise.then((value) => ({ value }), (error) => ({ error: String(error && error.message || error) }));
      const framed = new Promise((resolve) => window.addEventListener('message', (event) => {
        if (event.origin === ${JSON.stringify(frameOrigin)}) resolve(JSON.parse(event.data));
      }));
      const frame = document.createElement('iframe');
      frame.src = ${JSON.stringify(frameOrigin + '/player')};
      document.body.appendChild(frame);
      probe('frame', { report: await framed });
      // Time for the links the frame followed to reach the desktop, if they were going to.
      await new Promise((resolve) => setTimeout(resolve, 2000));
      probe('app', {
        greet: await reply(zeluHost.invoke('greet', { name: 'Ada' })),
        open: await reply(zeluHost.open('https://www.example.org/from-app')),
      });
    `),
  });
  try {
    const { report } = await window.probe('frame', 40000);
    assert.deepEqual(report, {
      bridge: 'undefined', handler: false, parentBridge: 'SecurityError', replies: [], popup: 'null',
    });
    const app = await window.probe('app', 20000);
    assert.deepEqual(app.greet, { value: "Hello, Ada! You've been greeted from C++!" });
    assert.deepEqual(app.open, { value: 'opened' });

    for (let tries = 0; tries < 40 && !readOpened(desktop.opened).includes('https://www.example.org/from-app'); tries += 1) {
      await new Promise((r) => setTimeout(r, 250));
    }
    await new Promise((r) => setTimeout(r, 500));
    assert.deepEqual(readOpened(desktop.opened), ['https://www.example.org/from-app']);
    assert.deepEqual(readdirSync(wavDir), [], 'the frame made the desktop voice speak');
  } finally {
    await window.close();
    server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
