// The program's command line and its loopback server, spoken to over real HTTP.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { binary, startServer } from './harness.mjs';

const run = promisify(execFile);

// Raw requests: the path goes on the wire exactly as written.
function raw(url, target, method = 'GET', headers = {}) {
  const { hostname, port } = new URL(url);
  return new Promise((resolve, reject) => {
    const req = request({ hostname, port, path: target, method, headers }, (res) => {
      let body = '';
      res.setEncoding('latin1');
      res.on('data', (chunk) => { body += chunk; });
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], headers: res.headers, body }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('the server answers every path through the lookup table only', async () => {
  const server = await startServer({ settings: { report_mail: 'teacher@school.example' } });
  try {
    const entry = await raw(server.url, '/');
    assert.equal(entry.status, 200);
    assert.match(entry.type, /^text\/html/);
    assert.match(entry.body, /<head><script>/);  // the bridge comes before the view's scripts
    assert.match(entry.body, /teacher@school\.example/);  // with this installation's settings
    const cases = [
      ['/assets/css/my-app.css', 200, /^text\/css/],
      ['/assets/js/db.js', 200, /^application\/javascript/],
      ['/pages/logout.html', 200, /^text\/html/],
      ['/..%2f..%2f..%2fetc%2fpasswd', 200, /^text\/html/],
      ['/../../etc/passwd', 200, /^text\/html/],
      ['/index.html%00.js', 200, /^text\/html/],
      ['/%zz%', 200, /^text\/html/],
    ];
    for (const [target, status, type] of cases) {
      const reply = await raw(server.url, target);
      assert.equal(reply.status, status, target);
      assert.match(reply.type, type, target);
      assert.doesNotMatch(reply.body, /root:x:0:0/, target);
    }
    // Anything but GET is refused; a huge path fails cleanly.
    for (const method of ['POST', 'PUT', 'DELETE']) assert.equal((await raw(server.url, '/', method)).status, 405, method);
    const huge = await raw(server.url, '/' + 'a'.repeat(20000));
    assert.ok(huge.status === 414 || huge.status === 200, String(huge.status));
    assert.equal((await raw(server.url, '/')).status, 200);  // still serving
  } finally {
    await server.stop();
  }
  assert.equal(server.child.exitCode, 0);  // SIGTERM stops it cleanly
});

test('every file names the build it comes from, and what the client holds of this build is not sent again', async () => {
  const server = await startServer();
  try {
    const script = await raw(server.url, '/assets/js/functions.js', 'GET', { 'accept-encoding': 'br' });
    const plain = await raw(server.url, '/assets/js/functions.js');
    const view = await raw(server.url, '/');
    for (const reply of [script, plain, view]) {
      assert.equal(reply.status, 200);
      assert.equal(reply.headers['cache-control'], 'no-cache');
      assert.match(reply.headers.etag, /^"[0-9a-f]{20}(-[0-9a-f]{16})?"$/);
    }
    assert.equal(new Set([script.headers.etag, plain.headers.etag, view.headers.etag]).size, 3);
    const again = await raw(server.url, '/assets/js/functions.js', 'GET', { 'accept-encoding': 'br', 'if-none-match': script.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.body, '');
    assert.equal(again.headers.etag, script.headers.etag);
    assert.equal((await raw(server.url, '/', 'GET', { 'if-none-match': view.headers.etag })).status, 304);
    // Held in another coding, or from another build: sent in full.
    const other = await raw(server.url, '/assets/js/functions.js', 'GET', { 'if-none-match': script.headers.etag });
    assert.equal(other.status, 200);
    assert.equal(other.body, plain.body);
    assert.equal((await raw(server.url, '/', 'GET', { 'if-none-match': '"0000-another-build"' })).status, 200);
  } finally {
    await server.stop();
  }
});

test('the command line explains itself and reports its faults in one line', async () => {
  const { stdout: help } = await run(binary, ['--help']);
  assert.match(help, /--serve/);
  assert.match(help, /--settings FILE/);
  assert.match(help, /--data-dir DIR/);
  assert.match(help, /--view PATH/);
  assert.equal((await run(binary, ['--version'])).stdout, 'zelu-primary 0.0.0\n');

  const dir = mkdtempSync(path.join(tmpdir(), 'zelu-cli-'));
  const broken = path.join(dir, 'broken.json');
  writeFileSync(broken, '{"service_base": ');
  const cases = [
    [['--serve', '--settings', broken], new RegExp(`settings file ${broken}: not valid JSON`)],
    [['--serve', '--port', 'eighty'], /--port needs a number/],
    [['--frobnicate'], /unknown option --frobnicate/],
    [['--view', 'bench/floor.html'], /--view needs a path of the asset store, starting with \//],
  ];
  for (const [args, message] of cases) {
    const failure = await run(binary, args).then(() => null, (error) => error);
    assert.ok(failure, args.join(' '));
    assert.notEqual(failure.code, 0);
    assert.match(failure.stderr, message);
    assert.equal(failure.stderr.trim().split('\n').length, 1, failure.stderr);
  }

  const first = await startServer();
  try {
    const port = new URL(first.url).port;
    const failure = await run(binary, ['--serve', '--port', port]).then(() => null, (error) => error);
    assert.ok(failure, 'a second server took the same port');
    assert.match(failure.stderr, new RegExp(`127\\.0\\.0\\.1:${port}: the port is already in use`));
  } finally {
    await first.stop();
  }
});
