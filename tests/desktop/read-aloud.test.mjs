// Read-aloud in the real window: a language the web view has no voice for is spoken by the
// desktop voice (espeak-ng), in order, and read_stop silences it. ZELU_SPEECH_WAV_DIR makes the
// voice write each utterance to speech-<n>.wav, so the speech can be checked without a sound card.
import test from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { espeakChildren, finishedSpeech, openWindow, waitFor } from './speech-harness.mjs';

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
