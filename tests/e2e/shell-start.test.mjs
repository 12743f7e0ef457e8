// The start-up sequence: its order as the store sees it, the loader's half second, and the
// two faults it must survive (no store, an active record without class content).
import test from 'node:test';
import assert from 'node:assert/strict';
import { navigate, openApp, readStore, useProgram } from './harness.mjs';
import { fixtureSnapshot, loaderShown, openDialogs, serveSnapshot, startUpDone, watchStore, waitUntil } from './shell-fixtures.mjs';

const program = useProgram(test);

test('start-up loads the snapshot with the saved copy in place, then reads and fills in order', async () => {
  const records = fixtureSnapshot();
  const { page, context, errors } = await openApp(program.browser, program.server, {
    clock: true,
    beforeLoad: async (context) => {
      // Time stands still: only the test moves it.
      await context.clock.pauseAt(Date.now() + 1000);
      await serveSnapshot(context, records);
      await watchStore(context);
      await context.addInitScript(() => {
        window.soundsPlayed = 0;
        HTMLMediaElement.prototype.play = function () {
          window.soundsPlayed += this.id === 'start-sound' ? 1 : 0;
          return Promise.resolve();
        };
      });
    },
  });
  await page.waitForFunction(() => window.storeLog.includes('get school'));
  assert.deepEqual(await page.evaluate(() => window.storeLog), [
    // The snapshot, not waited for; the class list is written once, with the active record's
    // saved copy already in it.
    'get career_pledge_5', 'get uscore_status_5', 'set users', 'set userData',
    // The record and the class list are read from memory from here on: the line-up read, the
    // status check, home labels, contacts menu, adverts and navbar label.
    'get school', // navbar label
  ]);
  assert.equal(await page.evaluate(() => window.soundsPlayed), 1);

  const { users, userData } = await readStore(page, 'users', 'userData');
  assert.deepEqual(users.map((entry) => entry._key), ['1', '2', '4', '3', '6', '5']);
  assert.deepEqual(users.slice(0, 5), [records.f1, records.f2, records.f4, records.f3, records.f6]);
  const { user, assets_perm, assets_temp } = records.f5;
  assert.deepEqual(users[5], { _key: '5', user, assets_perm, assets_temp, career: null, quiz: null });
  assert.deepEqual(userData, records.f5);

  // The loader goes half a second after the start-up's reads.
  assert.equal(await loaderShown(page), true);
  await page.clock.runFor(499);
  assert.equal(await loaderShown(page), true);
  await page.clock.runFor(2);
  assert.equal(await loaderShown(page), false);
  assert.equal(await page.textContent('.username-menu'), 'Zelu Zozarez: Class 5');
  assert.equal((await page.evaluate(() => window.storeLog)).length, 5, 'start-up stored nothing more');
  assert.deepEqual(errors, []);
  await context.close();
});

test('every start makes the record under f5 active again and rewrites the class list', async () => {
  const records = fixtureSnapshot();
  const { page, context } = await openApp(program.browser, program.server, {
    beforeLoad: (context) => serveSnapshot(context, records),
  });
  await startUpDone(page);
  await page.evaluate(() => setItem('userData', students.f2));
  await page.evaluate(() => setItem('users', [{ _key: '9' }]));
  await page.evaluate(() => setItem('psuedo_user', { id: 1, name: 'Ada', class: '5' }));
  await page.reload();
  await startUpDone(page);
  const { users, userData, psuedo_user } = await readStore(page, 'users', 'userData', 'psuedo_user');
  assert.deepEqual(userData, records.f5);
  assert.deepEqual(users.map((entry) => entry._key), ['1', '2', '4', '3', '6', '5']);
  assert.deepEqual(psuedo_user, { id: 1, name: 'Ada', class: '5' });
  await context.close();
});

test('with no working store the home view shows its labels, nothing else, and raises nothing', async () => {
  const thrown = [];
  const { page, context } = await openApp(program.browser, program.server, {
    beforeLoad: (context) => context.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', { get: () => undefined });
      Object.defineProperty(window, 'localStorage', { get: () => { throw new DOMException('denied', 'SecurityError'); } });
    }),
  });
  page.on('pageerror', (error) => thrown.push(String(error)));
  await page.waitForFunction(() => document.querySelector('.home-games').textContent === 'BRAIN TEASER');
  await page.waitForTimeout(1500);
  const shown = await page.evaluate(() => ({
    labels: [...document.querySelectorAll('.icon-text')].map((label) => label.textContent),
    news: document.querySelector('.home-news').textContent,
    user: document.querySelector('.username-menu').textContent,
    contacts: document.querySelector('#zelu-contacts').children.length,
    slides: document.querySelectorAll('.swiper-slide').length,
    sheetOpen: !!document.querySelector('.notice-sheet.modal-in'),
  }));
  assert.deepEqual(shown, {
    labels: ['DICTIONARY', 'LEARNING TIP', 'CAREERS', 'TOP SCORES', 'NOTES', 'MCQs', 'STRUCTURAL', 'VIDEOS',
      'STATISTICS', 'RESULTS', 'FAQs', 'PARTNERS', 'BRAIN TEASER', 'SETTINGS'],
    news: 'News',
    user: '',
    contacts: 0,
    slides: 0,
    sheetOpen: false,
  });
  // Nothing covers the labels.
  assert.equal(await loaderShown(page), false);
  assert.deepEqual(await openDialogs(page), []);
  assert.deepEqual(thrown, []);
  await context.close();
});

test('an active record without class content: the no-content alert, the reset, and the program goes on', async () => {
  const records = fixtureSnapshot((record) => { delete record.assets_temp; });
  const { page, context } = await openApp(program.browser, program.server, {
    clock: true,
    beforeLoad: (context) => serveSnapshot(context, records),
  });
  await page.waitForFunction(() => document.querySelector('.dialog.modal-in .dialog-title')?.textContent === 'No Content!');
  const [alert] = await openDialogs(page);
  assert.equal(alert.text, 'Your content did not load successfully! <br>Please go to settings and click on UPDATE INFORMATION  ');
  // The reset: the record again, without classmates and pictures, its stamps set to "1".
  await waitUntil(page, async () => (await getItem('userData'))?.user?.class_memo === '1');
  const { userData, users } = await readStore(page, 'userData', 'users');
  assert.deepEqual(Object.keys(userData).sort(), ['_key', 'assets_perm', 'assets_temp', 'user']);
  assert.equal(userData.assets_temp, undefined);
  assert.deepEqual(userData.user, { ...records.f5.user, class_memo: '1', system_memo: '1', student_memo: '1' });
  assert.deepEqual(userData.assets_perm, records.f5.assets_perm);
  // Start-up stopped before the contacts and the saved copy.
  assert.equal(await page.evaluate(() => document.querySelector('#zelu-contacts').children.length), 0);
  assert.ok('imgs' in users[5]);

  // Behind the alert waits the reset's message; it closes after its 30 seconds and a second.
  await page.keyboard.press('Enter');
  assert.deepEqual((await openDialogs(page)).map((dialog) => dialog.title), [
    'Relax! Your account is getting a new breeze. This does not usually take long, it will depend on your internet connection.',
  ]);
  await page.clock.runFor(32000);
  assert.deepEqual(await openDialogs(page), []);
  assert.equal(await loaderShown(page), false);
  await navigate(page, '/settings/', 'settings-page');
  await page.waitForFunction(() => document.querySelector('#user-account').textContent.includes('Class 5'));
  await context.close();
});
