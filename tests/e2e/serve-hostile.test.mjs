// The loopback server beside hostile clients: a learner's browser must still be answered at
// once, and the server's memory must stay bounded. All traffic stays on 127.0.0.1, bounded in
// count and time.
import test from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { request } from 'node:http';
import net from 'node:net';
import { brotliDecompressSync } from 'node:zlib';
import { startServer } from './harness.mjs';

const peakMemoryKb = (pid) => Number(/VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A GET on a fresh connection; fails after `timeout` ms.
function get(url, target, headers = {}, timeout = 5000) {
  const { hostname, port } = new URL(url);
  const started = performance.now();
  return new Promise((resolve, reject) => {
    const req = request({ hostname, port, path: target, headers, agent: false }, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', () => resolve({
        status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks), ms: performance.now() - started,
      }));
    });
    req.setTimeout(timeout, () => req.destroy(new Error(`${target}: no answer within ${timeout} ms`)));
    req.on('error', reject);
    req.end();
  });
}

// Writes raw bytes and reads one answer, counting at most `limit` bytes (the rest is not
// read); resolves with the status line and the byte count once the answer is complete, the
// server closes, or `timeout` ms have passed.
function exchange(url, bytes, { limit = 1 << 20, timeout = 5000 } = {}) {
  const { port } = new URL(url);
  return new Promise((resolve) => {
    const socket = net.connect(Number(port), '127.0.0.1');
    let head = '';
    let expected = Infinity;
    let received = 0;
    const finish = () => {
      clearTimeout(timer);
      socket.destroy();
      resolve({ statusLine: head.split('\r\n')[0], received });
    };
    const timer = setTimeout(finish, timeout);
    socket.on('data', (chunk) => {
      received += chunk.length;
      if (expected === Infinity) {
        head += chunk.toString('latin1', 0, Math.min(chunk.length, 8192));
        const end = head.indexOf('\r\n\r\n');
        const length = /\r\ncontent-length: *(\d+)/i.exec(head.slice(0, end));
        if (end >= 0) expected = end + 4 + Number(length?.[1] ?? Infinity);
      }
      if (received >= expected || received > limit) finish();
    });
    socket.on('end', finish);
    socket.on('error', finish);
    socket.write(bytes);
  });
}

test('a learner is answered within a second beside hostile clients, in bounded memory', async () => {
  const server = await startServer();
  const sockets = [];
  try {
    const pid = server.child.pid;
    const whole = await get(server.url, '/assets/js/db.js', { 'Accept-Encoding': 'br' });
    assert.equal(whole.status, 200);
    const baseline = peakMemoryKb(pid);

    // 2 requests for the snapshot with 200 overlapping ranges each, read as fast as they come
    // (a server that answers every range builds 200 copies of the file for each).
    const ranges = 'bytes=' + Array(200).fill('0-').join(',');
    const rangeAnswers = Promise.all(Array.from({ length: 2 }, () => exchange(server.url,
      `GET /assets/js/db.js HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: br\r\nRange: ${ranges}\r\nConnection: close\r\n\r\n`,
      { limit: 4 * whole.body.length, timeout: 8000 })));
    // 200 connections that never send a byte.
    const connect = () => new Promise((resolve) => {
      const socket = net.connect(Number(new URL(server.url).port), '127.0.0.1', () => resolve(socket));
      socket.on('error', () => {});
      socket.resume();  // whatever the server answers is read and dropped
      socket.closedAt = null;
      socket.on('close', () => { socket.closedAt = performance.now(); });
      sockets.push(socket);
    });
    const silent = await Promise.all(Array.from({ length: 200 }, connect));
    // 10 connections that send one header line every 2 s, forever.
    const slow = await Promise.all(Array.from({ length: 10 }, connect));
    for (const socket of slow) socket.write('GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n');
    const connected = performance.now();
    const drip = setInterval(() => { for (const socket of slow) if (!socket.destroyed) socket.write('X-Slow: 1\r\n'); }, 2000);
    await sleep(300);

    // The learner's browser, meanwhile.
    const learner = [];
    for (const target of ['/', '/assets/js/functions.js', '/pages/settings.html']) {
      const reply = await get(server.url, target, { 'Accept-Encoding': 'gzip, deflate, br' }).catch(() => null);
      learner.push(reply?.status === 200 ? Math.round(reply.ms) : `${target} unanswered`);
    }
    const ranged = await rangeAnswers;
    clearInterval(drip);
    // Give the server its request deadline (5 s, and a little) to drop the hostile connections.
    await sleep(Math.max(0, connected + 7000 - performance.now()));
    const peakGrowthMb = (peakMemoryKb(pid) - baseline) / 1024;
    const stillOpen = [...silent, ...slow].filter((socket) => socket.closedAt === null).length;
    const figures = { learnerMs: learner, rangedBytes: ranged.map((r) => r.received), snapshotBytes: whole.body.length,
      peakGrowthMb: Math.round(peakGrowthMb), stillOpen };
    console.log('hostile load', JSON.stringify(figures));

    for (const ms of learner) assert.ok(ms < 1000, `the learner waited: ${ms} ms`);
    for (const answer of ranged) {
      assert.match(answer.statusLine, /^HTTP\/1\.1 200 /);
      assert.ok(answer.received < whole.body.length + 4096, `${answer.received} bytes for one file`);
    }
    assert.equal(stillOpen, 0, 'silent and slow connections outlive the request deadline');
    assert.ok(peakGrowthMb < 64, `peak memory grew by ${peakGrowthMb} MB`);
  } finally {
    for (const socket of sockets) socket.destroy();
    await server.stop();
  }
});

test('the encoding follows the q-values of Accept-Encoding', async () => {
  const server = await startServer();
  try {
    for (const target of ['/', '/assets/js/functions.js']) {
      const plain = await get(server.url, target, { 'Accept-Encoding': 'identity' });
      assert.equal(plain.headers['content-encoding'], undefined, target);
      const cases = [
        ['br', 'br'], ['gzip, deflate, br', 'br'], ['br;q=0.5, gzip', 'br'], ['*', 'br'],
        ['br;q=0', undefined], ['gzip, br;q=0', undefined], ['brotli', undefined], ['gzip, deflate', undefined],
        ['identity;q=1, *;q=0', undefined],
      ];
      for (const [accept, encoding] of cases) {
        const reply = await get(server.url, target, { 'Accept-Encoding': accept });
        assert.equal(reply.headers['content-encoding'], encoding, `${target} with ${accept}`);
        const body = encoding === 'br' ? brotliDecompressSync(reply.body) : reply.body;
        assert.ok(body.equals(plain.body), `${target} with ${accept}: the body differs`);
      }
    }
  } finally {
    await server.stop();
  }
});

test('hostile requests get a clean answer and the server goes on serving', async () => {
  const server = await startServer();
  try {
    const line = (target, method = 'GET') => `${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`;
    const cases = [
      ['traversal', line('/..%2f..%2f..%2fetc%2fpasswd'), [200]],
      ['raw traversal', line('/../../etc/passwd'), [200]],
      ['escaped NUL and invalid UTF-8', line('/index.html%00%ff%fe.js'), [200]],
      ['raw invalid UTF-8', Buffer.concat([Buffer.from('GET /'), Buffer.from([0xff, 0xfe, 0xc0]),
        Buffer.from(' HTTP/1.1\r\nConnection: close\r\n\r\n')]), [200, 400]],
      ['raw NUL', line('/a\0b'), [200, 400]],
      ['100 KB path', line('/' + 'a'.repeat(100 * 1024)), [414, 431]],
      ['20,000 headers', `GET / HTTP/1.1\r\n${'X-H: v\r\n'.repeat(20000)}Connection: close\r\n\r\n`, [200, 400, 431]],
      ['header without a colon', 'GET / HTTP/1.1\r\nno colon here\r\nConnection: close\r\n\r\n', [200, 400]],
      ['not HTTP at all', '\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n', [400]],
      ...['POST', 'PUT', 'DELETE', 'OPTIONS', 'TRACE', 'CONNECT', 'PATCH'].map((method) =>
        [method, line('/', method), [405]]),
      ...['PROPFIND', 'get', 'BREW'].map((method) => [method, line('/', method), [400, 405]]),
    ];
    for (const [name, bytes, statuses] of cases) {
      const answer = await exchange(server.url, bytes);
      const status = Number(/^HTTP\/1\.1 (\d{3}) /.exec(answer.statusLine)?.[1]);
      assert.ok(statuses.includes(status), `${name}: "${answer.statusLine}"`);
    }
    const root = await get(server.url, '/');
    assert.equal(root.status, 200);
    assert.equal(server.child.exitCode, null);
  } finally {
    await server.stop();
  }
});
