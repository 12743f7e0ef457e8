// The real window driven by a script for read-aloud tests: the script's reports come back on
// the window's output, and ZELU_SPEECH_WAV_DIR makes the desktop voice write each utterance to
// speech-<n>.wav, so the speech can be checked without a sound card.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';

const root = path.resolve(import.meta.dirname, '../..');
const binary = process.env.ZELU_BINARY || path.join(root, 'build', 'zelu-primary');

// Runs the window with `steps` (the body of an async function) once the application is ready;
// `report(name, value)` in the steps comes back as a line "SPEECH {...}".
export function openWindow(steps) {
  const dir = mkdtempSync(path.join(tmpdir(), 'zelu-speech-'));
  const wavDir = path.join(dir, 'wav');
  execFileSync('mkdir', ['-p', wavDir]);
  const script = path.join(dir, 'steps.js');
  writeFileSync(script, `
    function report(name, value) { console.log('SPEECH ' + JSON.stringify({ name: name, value: value })); }
    const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    if (window.top === window) window.addEventListener('load', async function () {
      while (typeof read !== 'function' || typeof mainView !== 'object') await pause(100);
      // Start-up first: it keeps the window busy for a while.
      while (document.documentElement.classList.contains('with-modal-preloader')) await pause(100);
      await pause(1000);
      try { ${steps} } catch (error) { report('error', String(error)); }
    });
  `);
  // Line-buffered, so that each report arrives when it is made.
  const child = spawn('stdbuf', ['-oL', '-eL', binary, '--data-dir', dir, '--run-script', script], {
    env: { ...process.env, ZELU_SPEECH_WAV_DIR: wavDir }, stdio: ['ignore', 'pipe', 'pipe'],
  });
  const reports = new Map();
  for (const stream of [child.stdout, child.stderr]) {
    createInterface({ input: stream }).on('line', (line) => {
      const at = line.indexOf('SPEECH ');
      if (at >= 0) {
        const { name, value } = JSON.parse(line.slice(at + 7));
        reports.set(name, value);
      }
    });
  }
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    child,
    wav: (n) => path.join(wavDir, `speech-${n}.wav`),
    async report(name, timeout = 30000) {
      const deadline = Date.now() + timeout;
      while (!reports.has(name)) {
        if (reports.has('error')) throw new Error(reports.get('error'));
        if (Date.now() > deadline) throw new Error(`no report "${name}"`);
        await new Promise((r) => setTimeout(r, 100));
      }
      return reports.get(name);
    },
    async close() {
      child.kill('SIGTERM');
      await exited;
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// Seconds of 22,050 Hz 16-bit mono speech in a finished WAV file, or null while it is not one.
export function finishedSpeech(file) {
  if (!existsSync(file)) return null;
  const bytes = readFileSync(file);
  if (bytes.length < 44 || bytes.toString('ascii', 0, 4) !== 'RIFF' || bytes.toString('ascii', 8, 12) !== 'WAVE') return null;
  // espeak-ng fills in the sizes when it closes the file.
  if (bytes.readUInt32LE(4) !== bytes.length - 8) return null;
  return (bytes.length - 44) / (22050 * 2);
}

export async function waitFor(check, timeout = 20000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error('timed out');
    await new Promise((r) => setTimeout(r, 100));
  }
}

export const espeakChildren = (pid) => {
  try {
    return execFileSync('pgrep', ['-P', String(pid), 'espeak-ng'], { encoding: 'utf8' }).trim().split('\n').filter(Boolean);
  } catch {
    return [];
  }
};
