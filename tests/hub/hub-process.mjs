// Starts the real class hub (`zelu-primary --hub`) for the hub's tests, and sets its teacher's
// password the way a teacher does. `program` is how the program is run: the Linux build by
// default; the Windows tests pass ['wine', exe] with their wine prefix's `env`.
import { spawn, execFile } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { promisify } from 'node:util';
import { binary } from '../e2e/harness.mjs';

// Runs `zelu-primary --hub --set-password` with `password` on standard input.
export function setPassword(dataDir, password, { program = [binary], env = process.env } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(program[0], [...program.slice(1), '--hub', '--set-password', '--data-dir', dataDir], {
      stdio: ['pipe', 'pipe', 'pipe'], env,
    });
    let output = '';
    child.stdout.on('data', (chunk) => { output += chunk; });
    child.stderr.on('data', (chunk) => { output += chunk; });
    child.once('exit', (code) => (code === 0 ? resolve(output) : reject(new Error(`--set-password: ${code} ${output}`))));
    child.stdin.end(`${password}\n`);
  });
}

// Starts a hub on `bind` (127.0.0.1 unless given; null leaves the hub's own choice, every
// address) and `port` with its data in `dataDir` (a fresh folder when none is given); resolves
// once it has printed its two addresses. Uploads are sent to it on 127.0.0.1 whatever it shows.
// `options` are further command-line options.
export async function startHub({ dataDir, program = [binary], env = process.env, bind = '127.0.0.1', port = 0, options = [] } = {}) {
  const dir = dataDir || mkdtempSync(path.join(tmpdir(), 'zelu-hub-'));
  const args = ['--hub', '--port', String(port), ...(bind ? ['--bind', bind] : []), '--data-dir', dir, ...options];
  const child = spawn(program[0], [...program.slice(1), ...args], { stdio: ['ignore', 'pipe', 'pipe'], env });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const printed = await new Promise((resolve, reject) => {
    const lines = [];
    createInterface({ input: child.stdout }).on('line', (line) => {
      lines.push(line.replace(/\r$/, ''));
      if (lines.length === 2) resolve(lines);
    });
    child.once('exit', (code) => reject(new Error(`hub exited with ${code}: ${stderr}`)));
  });
  const host = bind ? bind.replaceAll('.', '\\.') : '\\d+\\.\\d+\\.\\d+\\.\\d+';
  const serviceBase = new RegExp(`^service_base: http://(${host}):(\\d+)/(([A-Za-z0-9]{16,})/\\{computer\\}/api_v3/)$`).exec(printed[0]);
  const teacher = new RegExp(`^teacher: (http://${host}:\\d+/)$`).exec(printed[1]);
  if (!serviceBase || !teacher) throw new Error(`unexpected lines: ${printed.join(' | ')}`);
  const [, shownHost, shownPort, uploadPath, classCode] = serviceBase;
  return {
    dir,
    child,
    serviceBase: `http://${shownHost}:${shownPort}/${uploadPath}`,
    classCode,
    teacher: teacher[1],
    // The upload address of one computer, on loopback.
    uploadBase: (computer) => `http://127.0.0.1:${shownPort}/${uploadPath.replace('{computer}', encodeURIComponent(computer))}`,
    async stop({ keep = false } = {}) {
      if (child.exitCode === null && child.signalCode === null) {
        const exited = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        await exited;
      }
      if (!keep && !dataDir) rmSync(dir, { recursive: true, force: true });
    },
  };
}

// Rows of an SQL query on the hub's store, read with the sqlite3 shell (tab-separated).
export async function queryStore(dataDir, sql) {
  const { stdout } = await promisify(execFile)('sqlite3', ['-readonly', '-separator', '\t',
    path.join(dataDir, 'hub.sqlite'), sql]);
  return stdout.split('\n').filter(Boolean).map((line) => line.split('\t'));
}
