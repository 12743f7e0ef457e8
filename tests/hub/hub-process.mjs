// Starts the real class hub (`zelu-primary --hub`) on loopback for the hub's tests, and sets its
// teacher's password the way a teacher does.
import { spawn, execFile } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { promisify } from 'node:util';
import { binary } from '../e2e/harness.mjs';

// Runs `zelu-primary --hub --set-password` with `password` on standard input.
export function setPassword(dataDir, password) {
  return new Promise((resolve, reject) => {
    const child = spawn(binary, ['--hub', '--set-password', '--data-dir', dataDir], { stdio: ['pipe', 'pipe', 'pipe'] });
    let output = '';
    child.stdout.on('data', (chunk) => { output += chunk; });
    child.stderr.on('data', (chunk) => { output += chunk; });
    child.once('exit', (code) => (code === 0 ? resolve(output) : reject(new Error(`--set-password: ${code} ${output}`))));
    child.stdin.end(`${password}\n`);
  });
}

// Starts a hub on 127.0.0.1 with its data in `dataDir` (a fresh folder when none is given);
// resolves once it has printed its two addresses.
export async function startHub({ dataDir } = {}) {
  const dir = dataDir || mkdtempSync(path.join(tmpdir(), 'zelu-hub-'));
  const child = spawn(binary, ['--hub', '--port', '0', '--bind', '127.0.0.1', '--data-dir', dir], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const printed = await new Promise((resolve, reject) => {
    const lines = [];
    createInterface({ input: child.stdout }).on('line', (line) => {
      lines.push(line);
      if (lines.length === 2) resolve(lines);
    });
    child.once('exit', (code) => reject(new Error(`hub exited with ${code}: ${stderr}`)));
  });
  const serviceBase = /^service_base: (http:\/\/127\.0\.0\.1:\d+\/([A-Za-z0-9]{16,})\/\{computer\}\/api_v3\/)$/.exec(printed[0]);
  const teacher = /^teacher: (http:\/\/127\.0\.0\.1:\d+\/)$/.exec(printed[1]);
  if (!serviceBase || !teacher) throw new Error(`unexpected lines: ${printed.join(' | ')}`);
  return {
    dir,
    child,
    serviceBase: serviceBase[1],
    classCode: serviceBase[2],
    teacher: teacher[1],
    // The upload address of one computer.
    uploadBase: (computer) => serviceBase[1].replace('{computer}', encodeURIComponent(computer)),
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
