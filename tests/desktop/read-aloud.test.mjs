// Read-aloud in the real window: a language the web view has no voice for is spoken by the
// desktop voice (espeak-ng), in order, and read_stop silences it. ZELU_SPEECH_WAV_DIR makes the
// voice write each utterance to speech-<n>.wav, so the speech can be checked without a sound card.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';

const root = path.resolve(import.meta.dirname, '../..');
const binary = process.env.ZELU_BINARY || path.join(root, 'build', 'zelu-primary');

// Runs the window with `steps` (the body of an async function) once the application is ready;
// `report(name, value)` in the steps comes back as a line "SPEECH {...}".
function openWindow(steps) {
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
function finishedSpeech(file) {
  if (!existsSync(file)) return null;
  const bytes = readFileSync(file);
  if (bytes.length < 44 || bytes.toString('ascii', 0, 4) !== 'RIFF' || bytes.toString('ascii', 8, 12) !== 'WAVE') return null;
  // espeak-ng fills in the sizes when it closes the file.
  if (bytes.readUInt32LE(4) !== bytes.length - 8) return null;
  return (bytes.length - 44) / (22050 * 2);
}

async function waitFor(check, timeout = 20000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error('timed out');
    await new Promise((r) => setTimeout(r, 100));
  }
}

const espeakChildren = (pid) => {
  try {
    return execFileSync('pgrep', ['-P', String(pid), 'espeak-ng'], { encoding: 'utf8' }).trim().split('\n').filter(Boolean);
  } catch {
    return [];
  }
};

test('French, which the web view has no voice for, is spoken by the desktop voice, one text after the other', async () => {
  const window = openWindow(`
    report('voices', speechSynthesis.getVoices().map((voice) => voice.lang));
    report('host', typeof zeluHost.speak);
    read("Bonjour les enfants. Aujourd'hui, nous apprenons à additionner des fractions.", 'fr-FR');
    read('Oui.', 'fr-FR');
    report('queued', true);
  `);
  try {
    const voices = await window.report('voices');
    assert.equal(voices.some((lang) => /^fr/i.test(lang)), false, 'this test needs a web view without a French voice');
    assert.equal(await window.report('host'), 'function');
    await window.report('queued');
    const first = await waitFor(() => finishedSpeech(window.wav(1)));
    const second = await waitFor(() => finishedSpeech(window.wav(2)));
    // The long sentence is the first file, the short answer the second.
    assert.ok(first > 3, `first utterance lasts ${first} s`);
    assert.ok(second > 0.2 && second < first, `second utterance lasts ${second} s`);
  } finally {
    await window.close();
  }
});

test('read_stop silences the desktop voice at once and drops what was queued; the next read speaks again', async () => {
  // Some twelve seconds of work for the voice, far more than the test lets it have.
  const long = 'Les élèves lisent une longue histoire pendant la classe. '.repeat(8000);
  const dropped = 'Cette phrase ne sera jamais dite, car la lecture est arrêtée avant son tour. '.repeat(5);
  const window = openWindow(`
    read(${JSON.stringify(long)}, 'fr-FR');
    read(${JSON.stringify(dropped)}, 'fr-FR');
    await pause(2500);
    report('speaking', true);
    await pause(2000);
    read_stop();
    await pause(1000);
    report('stopped', true);
    read('Encore une fois.', 'fr-FR');
    report('again', true);
  `);
  try {
    await window.report('speaking');
    const speaking = espeakChildren(window.child.pid);
    assert.equal(speaking.length, 1, 'one voice speaks at a time');
    await window.report('stopped');
    // The voice reading the long text is gone (a later read may have started a new one).
    assert.equal(espeakChildren(window.child.pid).includes(speaking[0]), false);
    assert.equal(finishedSpeech(window.wav(1)), null, 'the long text was cut short');
    await window.report('again');
    // The dropped sentence never started: the next file is the new text.
    const again = await waitFor(() => finishedSpeech(window.wav(2)));
    assert.ok(again > 0.5 && again < 4, `"Encore une fois" lasts ${again} s`);
    assert.equal(existsSync(window.wav(3)), false);
  } finally {
    await window.close();
  }
});
