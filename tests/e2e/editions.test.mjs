// One program carries both editions: the setting content_edition chooses the snapshot the entry
// view loads, and a learner's results of one edition are still there after a switch to the other
// and back (each edition's class records have keys of their own).
import test from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:net';
import { launchBrowser, navigate, readStore, startServer } from './harness.mjs';
import { markNow, openChooser, quiet, startTest, storeUntil } from './assessment-fixtures.mjs';

// A port free now, so that every run below serves the same origin (the browser keeps one store
// per origin, and the port is part of it).
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

const rows = (page) => page.$$eval('.results-page #userMarkTable tbody tr', (trs) => trs.map((tr) =>
  [...tr.children].slice(1, 3).map((td) => td.textContent)));

test('a switch of edition shows the other edition\'s classes, and switching back finds every result again', async () => {
  const port = await freePort();
  const browser = await launchBrowser();
  const context = await browser.newContext({ locale: 'en-US', viewport: { width: 400, height: 800 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  let server;

  // Starts the program with `edition` on the same port and loads the entry view in the same
  // browser (the same store). Gives what the learner's start-up made of it.
  async function start(edition) {
    await server?.stop();
    server = await startServer({ settings: { service_base: '', content_edition: edition }, args: ['--port', String(port)] });
    await page.goto(server.url);
    await page.waitForFunction(() => typeof window.getItem === 'function' && _store_generation('userData') > 0);
    await page.waitForFunction(() => document.querySelector('.username-menu').textContent !== '');
    await quiet(page);
    return page.evaluate(async () => {
      const active = await getItem('userData');
      return {
        active: active._key,
        classes: (await getItem('users')).map((entry) => entry._key),
        label: document.querySelector('.username-menu').textContent,
        system: active.user.system_public,
        subject: Object.keys(active.assets_temp.mcqs)[0],
      };
    });
  }

  // Takes a test of the subject's first topic, marked at once; gives the class's score list.
  async function takeTest(subject, key, count) {
    await openChooser(page, subject);
    await startTest(page, '.popup-zelu .subj-topics >> nth=0');
    await markNow(page);
    return storeUntil(page, `uscore_status_${key}`, (list) => list?.length === count);
  }

  async function marksheet() {
    await navigate(page, '/results/', 'results-page');
    await quiet(page);
    return rows(page);
  }

  try {
    const anglophone = await start('anglophone');
    assert.deepEqual({ ...anglophone, subject: undefined }, {
      active: '5', classes: ['1', '2', '4', '3', '6', '5'], label: 'Zelu Zozarez: Class 5',
      system: 'Anglophone Primary', subject: undefined,
    });
    const class5 = await takeTest(anglophone.subject, '5', 1);
    const class5Rows = await marksheet();
    assert.equal(class5Rows.length, 1);
    assert.equal(class5Rows[0][0], anglophone.subject);

    const francophone = await start('francophone');
    assert.deepEqual({ ...francophone, subject: undefined }, {
      active: '15', classes: ['11', '12', '14', '13', '16', '15'], label: 'Zelu Zozarez: CM1',
      system: 'Primaire francophone', subject: undefined,
    });
    // CM1 starts with its own, empty, score list; Class 5's is left as it was.
    assert.equal((await readStore(page, 'uscore_status_15')).uscore_status_15, null);
    const cm1 = await takeTest(francophone.subject, '15', 1);
    assert.deepEqual(await marksheet(), [[francophone.subject, cm1[0].topic]]);
    assert.deepEqual((await readStore(page, 'uscore_status_5')).uscore_status_5, class5);

    const back = await start('anglophone');
    assert.equal(back.active, '5');
    assert.deepEqual(await marksheet(), class5Rows);
    assert.deepEqual(await readStore(page, 'uscore_status_5', 'uscore_status_15'),
      { uscore_status_5: class5, uscore_status_15: cm1 });
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await server?.stop();
  }
});

test('a content_edition the program does not know stops it with one line naming the file', async () => {
  await assert.rejects(startServer({ settings: { content_edition: 'French' } }),
    /settings file .*settings\.json: "content_edition" must be "anglophone" or "francophone", found "French"/);
});
