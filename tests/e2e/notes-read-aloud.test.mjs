// The full note's speaker: what it says (the topic, the label of a note without a picture, the
// note's words; never markup, comments or the speaker's glyph name), in which language, two
// clicks giving two readings, and leaving the note silencing everything at once.
import test from 'node:test';
import assert from 'node:assert/strict';
import { goBack, navigate, openApp, settled, useProgram } from './harness.mjs';
import { quiet, useRecord } from './assessment-fixtures.mjs';
import { queued, recordingSynthesiser } from './speech-fixtures.mjs';
import { resourcesRecord } from './notes-fixtures.mjs';

const program = useProgram(test);

async function openNote(page, id) {
  await navigate(page, `/detailed-notes/Social Studies/${id}/`, 'detailed-notes-page');
  await page.waitForSelector('.page-current #notes-in-detail .read-me');
  await quiet(page);
}

const spoken = async (page) => (await queued(page)).map(({ text, lang }) => ({ text, lang }));

test('the speaker reads the topic, the label of a note without a picture and the words of the note, in its language', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server, { beforeLoad: recordingSynthesiser });
  await useRecord(page, resourcesRecord());
  const cases = [
    // French, no picture: the red block's label is read between the topic and the text;
    // the entity is decoded, the line break and the comment say nothing.
    { id: '3', text: 'Le marchéÉtudes socialesOn achète\u00a0des fruits.On vend.', lang: 'fr-FR' },
    // A picture says nothing (not even its alternative text); list items run together.
    { id: '7', text: 'Our villagePeople live together.FarmsMarkets', lang: 'en-US' },
    // A note without a language is read in English.
    { id: '12', text: 'RoadsRoads join towns.', lang: 'en-US' },
  ];
  for (const c of cases) {
    await openNote(page, c.id);
    await page.evaluate(() => { speechSynthesis.queue.length = 0; });
    await page.click('.page-current .read-me');
    assert.deepEqual(await spoken(page), [{ text: c.text, lang: c.lang }], `note ${c.id}`);
    await goBack(page);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('two clicks queue two readings; leaving the note stops all speech and shows the loader for half a second', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server, { beforeLoad: recordingSynthesiser });
  await useRecord(page, resourcesRecord());
  await navigate(page, '/notes/Social Studies/', 'notes-page');
  await quiet(page);
  await openNote(page, '3');
  await page.click('.page-current .read-me');
  await page.click('.page-current .read-me');
  const reading = await spoken(page);
  assert.equal(reading.length, 2);
  assert.deepEqual(reading[0], reading[1]);

  // Following the test link keeps the note underneath: the reading goes on.
  await page.click('.page-current a:text-is("Take The Quiz Now")');
  await page.waitForSelector('.page-current[data-name="evaluation-page"]');
  await settled(page);
  assert.equal(await page.evaluate(() => speechSynthesis.cancelled), 0);
  await page.evaluate(() => app.popup.close());
  await goBack(page);
  assert.equal(await page.evaluate(() => speechSynthesis.cancelled), 0, 'back on the note, still reading');

  await page.evaluate(() => {
    window.loaderTimes = [];
    const show = window._show_loader;
    window._show_loader = (time) => {
      show(time);
      window.loaderTimes.push([time, document.documentElement.classList.contains('with-modal-preloader')]);
    };
  });
  await goBack(page);
  // The first loader is the note's leaving (the cards view under it may be built again after).
  assert.deepEqual(await page.evaluate(() => [speechSynthesis.cancelled, speechSynthesis.queue.length, window.loaderTimes[0]]), [1, 0, [500, true]]);
  assert.equal(await page.evaluate(() => document.querySelector('.page-current').getAttribute('data-name')), 'notes-page');
  await quiet(page);
  assert.deepEqual(errors, []);
  await context.close();
});
