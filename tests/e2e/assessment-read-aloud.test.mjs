// Read-aloud over the web view's speech synthesiser: what is queued, with which language, volume,
// pitch and rate, and what read_stop drops. The synthesiser is replaced by a recording one
// that keeps a queue the way the real one does.
import test from 'node:test';
import assert from 'node:assert/strict';
import { openApp, useProgram } from './harness.mjs';
import { queued, recordingSynthesiser } from './speech-fixtures.mjs';

const program = useProgram(test);

test('read queues one utterance per call, in order, with the language, full volume, top pitch and the default rate', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server, { beforeLoad: recordingSynthesiser });
  await page.evaluate(() => {
    read('Two and two make four.');
    read('Deux et deux font quatre.', 'fr-FR');
  });
  assert.deepEqual(await queued(page), [
    { text: 'Two and two make four.', lang: 'en-US', volume: 1, pitch: 2, rate: 1, voice: null },
    { text: 'Deux et deux font quatre.', lang: 'fr-FR', volume: 1, pitch: 2, rate: 1, voice: null },
  ]);
  // read_stop drops the one being spoken and everything queued behind it.
  await page.evaluate(() => read_stop());
  assert.deepEqual(await page.evaluate(() => [speechSynthesis.cancelled, speechSynthesis.queue.length]), [1, 0]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the rate comes from "volSize" in local storage when it holds a number', async () => {
  const { page, context } = await openApp(program.browser, program.server, { beforeLoad: recordingSynthesiser });
  const cases = [['1.5', 1.5], ['0.75', 0.75], ['fast', 1], [null, 1]];
  for (const [stored, rate] of cases) {
    await page.evaluate((value) => {
      if (value === null) localStorage.removeItem('volSize');
      else localStorage.setItem('volSize', value);
      speechSynthesis.queue.length = 0;
      read('Hello');
    }, stored);
    assert.equal((await queued(page))[0].rate, rate, `volSize ${stored}`);
  }
  await context.close();
});

test('with the real engine read and read_stop never throw, voices or not', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  const outcome = await page.evaluate(() => {
    try {
      read('Hello there');
      read('Bonjour', 'fr-FR');
      read_stop();
      return 'ok';
    } catch (error) {
      return String(error);
    }
  });
  assert.equal(outcome, 'ok');
  assert.deepEqual(errors, []);
  await context.close();
});
