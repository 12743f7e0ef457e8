// Runs the Windows program under Debian's wine64, in a Windows account of its own whose folder
// has a non-ASCII name (C:\users\Émilie): one temporary wine prefix per test file.
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { request } from 'node:http';
import { connect, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { root } from '../e2e/harness.mjs';

export const exe = process.env.ZELU_WINDOWS_EXE || path.join(root, 'build-windows', 'zelu-primary.exe');
export const account = 'Émilie';

// A fresh wine prefix whose user is `account`. The display is left out: a program that shows
// a message box there gets no answer and goes on.
export function makePrefix() {
  const prefix = mkdtempSync(path.join(tmpdir(), 'zelu-wine-'));
  // A home of its own: wine links the account's Documents to the home's, which the tests look into.
  const home = path.join(prefix, 'home');
  mkdirSync(home);
  const env = { ...process.env, HOME: home, WINEPREFIX: prefix, WINEDEBUG: '-all', USER: account, LOGNAME: account, WINEDLLOVERRIDES: 'mscoree,mshtml=' };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  execFileSync('wine', ['wineboot', '--init'], { env, stdio: 'ignore' });
  execFileSync('wineserver', ['--wait'], { env, stdio: 'ignore' });
  return {
    prefix,
    env,
    // The Linux path of a file in the account's folder, e.g. unix('AppData/Local').
    unix: (...parts) => path.join(prefix, 'drive_c', 'users', account, ...parts),
    // The server is waited for: its socket is named after the prefix folder's inode, which the
    // next prefix made may reuse, and a new start must never find a dying server there.
    close() {
      try { execFileSync('wineserver', ['--kill'], { env, stdio: 'ignore' }); } catch { /* already gone */ }
      try { execFileSync('wineserver', ['--wait'], { env, stdio: 'ignore', timeout: 60_000 }); } catch { /* already gone */ }
      rmSync(prefix, { recursive: true, force: true });
    },
  };
}

// Runs the program to its end; resolves with its exit code and output.
export function runExe(wine, args, { timeout = 60000 } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn('wine', [exe, ...args], { env: wine.env, stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (chunk) => { stdout += chunk; });
    child.stderr.on('data', (chunk) => { stderr += chunk; });
    const timer = setTimeout(() => { child.kill('SIGKILL'); reject(new Error(`still running after ${timeout} ms: ${stderr}`)); }, timeout);
    child.once('exit', (code) => { clearTimeout(timer); resolve({ code, stdout, stderr }); });
  });
}

// Starts `zelu-primary.exe --serve --port N`; resolves once it has printed its address.
export async function serveExe(wine, port, args = []) {
  const child = spawn('wine', [exe, '--serve', '--port', String(port), ...args], { env: wine.env, stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const url = await new Promise((resolve, reject) => {
    createInterface({ input: child.stdout }).once('line', (line) => {
      const match = /^serving (http:\/\/127\.0\.0\.1:\d+\/)\r?$/.exec(line);
      match ? resolve(match[1]) : reject(new Error(`unexpected first line: ${line}`));
    });
    child.once('exit', (code) => reject(new Error(`the program exited with ${code}: ${stderr}`)));
  });
  return {
    url,
    child,
    // Ends the program and waits until nothing listens on its port any more (wine's HTTP
    // server lets go of it a moment after the program has gone).
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        const exited = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        await exited;
      }
      for (let tries = 0; tries < 100 && await listening(port); tries += 1) {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    },
  };
}

// Whether something accepts connections on 127.0.0.1:port.
function listening(port) {
  return new Promise((resolve) => {
    const socket = connect(port, '127.0.0.1');
    socket.once('connect', () => { socket.destroy(); resolve(true); });
    socket.once('error', () => resolve(false));
  });
}

// A port nobody listens on now.
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// One request on loopback; resolves with the answer, its body as sent.
export function send(url, { method = 'GET', headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    request(url, { method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject).end(body);
  });
}

// One GET on loopback, the body as sent.
export const get = (url, headers = {}) => send(url, { headers });
