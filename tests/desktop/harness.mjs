// What the window tests share: the program, a fake desktop that records the addresses handed to
// it, and a way to run the window with a probe script and read what the probe reports.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { createInterface } from 'node:readline';

export const root = path.resolve(import.meta.dirname, '../..');
export const binary = process.env.ZELU_BINARY || path.join(root, 'build', 'zelu-primary');
export const shots = path.join(root, 'test-results');
export const title = 'Zelu Zozarez Rozodav';

// A desktop whose default handler for web, mail and telephone addresses writes them to a file,
// so what the program hands to the desktop can be read back.
export function fakeDesktop(dir) {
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
// `args` go to the program after the data directory and the script.
export function startWindow({ dataDir, script, env = {}, args = [] }) {
  const scriptFile = path.join(dataDir, 'probe.js');
  writeFileSync(scriptFile, script);
  const child = spawn(binary, ['--data-dir', dataDir, '--run-script', scriptFile, ...args], {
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
    async probe(name, timeout = 60000) {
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

export function readOpened(file) {
  return existsSync(file) ? readFileSync(file, 'utf8').trim().split('\n').filter(Boolean) : [];
}

export const probeScript = (body) => `
  function probe(name, value) { console.log('PROBE ' + JSON.stringify(Object.assign({ name: name }, value))); }
  if (window.top === window) window.addEventListener('load', function () { setTimeout(async function () {
    try { ${body} } catch (error) { probe('error', { message: String(error) }); }
  }, 300); });
`;

