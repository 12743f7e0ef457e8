// A French note read aloud in the real window: the speaker hands the note's words (no markup,
// no glyph name) to the desktop voice in French, and going back from the note silences it and
// drops the reading queued behind it.
import test from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { espeakChildren, finishedSpeech, openWindow } from './speech-harness.mjs';

// Far more than the voice can say in the few seconds the test lets it have.
const SENTENCE = 'Les élèves lisent une longue histoire pendant la classe.';
const note = {
  id: '900', lang: 'fr-FR', topic: 'Une longue histoire', subject: 'Français', img: null,
  text: `<p>${SENTENCE.replace('lisent', '<b>lisent</b>')}<br></p>`.repeat(6000),
};

test('a French note is spoken by the desktop voice in French, and leaving the note stops it at once', async () => {
  const window = openWindow(`
    const record = await getItem('userData');
    record.assets_temp.notes.French.push(${JSON.stringify(note)});
    await setItem('userData', record);
    mainView.router.navigate('/detailed-notes/French/900/');
    while (!document.querySelector('.page-current[data-name="detailed-notes-page"] .read-me')) await pause(100);
    await pause(1500);
    report('voices', speechSynthesis.getVoices().map((voice) => voice.lang));
    document.querySelector('.page-current .read-me').click();
    document.querySelector('.page-current .read-me').click();
    await pause(2500);
    report('speaking', true);
    await pause(2000);
    while (!mainView.router.allowPageChange) await pause(100);
    mainView.router.back();
    const current = () => document.querySelector('.page-current').getAttribute('data-name');
    for (let waited = 0; current() !== 'index-page' && waited < 20000; waited += 100) await pause(100);
    await pause(1000);
    report('left', current());
  `);
  try {
    const voices = await window.report('voices', 60000);
    assert.equal(voices.some((lang) => /^fr/i.test(lang)), false, 'this test needs a web view without a French voice');
    await window.report('speaking');
    const speaking = espeakChildren(window.child.pid);
    assert.equal(speaking.length, 1, 'one voice speaks at a time');
    const args = readFileSync(`/proc/${speaking[0]}/cmdline`, 'utf8').split('\0');
    assert.equal(args[args.indexOf('-v') + 1], 'fr-fr');
    const said = readFileSync(args[args.indexOf('-f') + 1], 'utf8');
    assert.equal(said, `Une longue histoireFrançais${SENTENCE.repeat(6000)}`);

    assert.equal(await window.report('left'), 'index-page');
    assert.equal(espeakChildren(window.child.pid).length, 0, 'no voice speaks after leaving');
    assert.equal(finishedSpeech(window.wav(1)), null, 'the note was cut short');
    assert.equal(existsSync(window.wav(2)), false, 'the second reading was dropped');
  } finally {
    await window.close();
  }
});
