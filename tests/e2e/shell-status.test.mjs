// The network status helpers, the status check in both modes, the content check and the
// account reset.
import test from 'node:test';
import assert from 'node:assert/strict';
import { navigate, readStore, settled, useProgram } from './harness.mjs';
import { fixtureSnapshot, loaderShown, openDialogs, openQuiet, waitUntil } from './shell-fixtures.mjs';

const program = useProgram(test);

test('_online_status and _network_status follow the connection; offline, the alert only when asked', async () => {
  const { page, context } = await openQuiet(program);
  assert.equal(await page.evaluate(() => _online_status()), 'online');
  assert.equal(await page.evaluate(() => _network_status()), true);
  assert.equal(await page.textContent('.toast.modal-in .toast-text'), 'You are online!');
  await page.clock.runFor(3001);
  assert.equal(await page.locator('.toast.modal-in').count(), 0);

  await context.setOffline(true);
  assert.equal(await page.evaluate(() => _online_status()), 'offline');
  // Without an alert: only the loader, for its 20 seconds.
  assert.equal(await page.evaluate(() => _network_status()), false);
  assert.equal(await loaderShown(page), true);
  assert.deepEqual(await openDialogs(page), []);
  await page.clock.runFor(20001);
  assert.equal(await loaderShown(page), false);
  // With one: the loader goes again and the alert tells why.
  assert.equal(await page.evaluate(() => _network_status('alert')), false);
  assert.equal(await loaderShown(page), false);
  assert.deepEqual(await openDialogs(page), [{
    title: 'Internet connection error!',
    text: 'You are offline! Sorry, this functionality requires you to be connected to the internet.',
  }]);
  assert.equal(await page.locator('.toast.modal-in').count(), 0);
  await context.close();
});

test('the status check in normal mode shows the loader for up to 100 s and changes nothing', async () => {
  const { page, context } = await openQuiet(program);
  const before = await readStore(page, 'userData', 'users');
  await page.evaluate(() => { window.checked = check_status().then(() => 'done'); });
  assert.equal(await page.evaluate(() => window.checked), 'done');
  assert.equal(await loaderShown(page), true);
  await page.clock.runFor(99990);
  assert.equal(await loaderShown(page), true);
  await page.clock.runFor(20);
  assert.equal(await loaderShown(page), false);
  await page.evaluate(() => onOnline());
  assert.deepEqual(await readStore(page, 'userData', 'users'), before);
  assert.deepEqual(await openDialogs(page), []);
  await context.close();
});

test('the status check in reload mode resets the account: stamps "1", no classmates, no pictures', async () => {
  const records = fixtureSnapshot();
  const { page, context } = await openQuiet(program, { records });
  await page.evaluate(() => { window.reads = 0; const get = getItem; window.getItem = (key) => { if (key === 'userData') window.reads += 1; return get(key); }; });
  await page.evaluate(() => check_status('load'));
  await waitUntil(page, async () => (await getItem('userData')).user.class_memo === '1');
  const { userData } = await readStore(page, 'userData');
  const { _key, user, assets_perm, assets_temp } = records.f5;
  assert.deepEqual(userData, {
    _key, user: { ...user, class_memo: '1', system_memo: '1', student_memo: '1' }, assets_perm, assets_temp,
  });
  assert.deepEqual(Object.keys(userData), ['_key', 'user', 'assets_perm', 'assets_temp']);
  assert.deepEqual(await openDialogs(page), [{
    title: 'Relax! Your account is getting a new breeze. This does not usually take long, it will depend on your internet connection.',
    text: null,
  }]);
  // Half a second later the status check runs again, in normal mode: one more read.
  const readsBefore = await page.evaluate(() => window.reads);
  await page.clock.runFor(501);
  await page.waitForFunction((count) => window.reads === count + 1, readsBefore);
  // The loader's 10-second limit of the reload mode hides it.
  await page.clock.runFor(9500);
  assert.equal(await loaderShown(page), false);
  // The reset's message closes after its 30 seconds and a second.
  await page.clock.runFor(21000);
  assert.deepEqual(await openDialogs(page), []);
  // Pictures now resolve to nothing.
  assert.equal(await page.evaluate(() => get_img('1.jpg')), undefined);
  await context.close();
});

test('_check_assets passes present content with the loader shown', async () => {
  const { page, context } = await openQuiet(program);
  const answers = await page.evaluate(() => [_check_assets({}), _check_assets([])]);
  assert.deepEqual(answers, [true, true]);
  assert.equal(await loaderShown(page), true);
  await page.clock.runFor(20001);
  assert.equal(await loaderShown(page), false);
  assert.deepEqual(await openDialogs(page), []);
  await context.close();
});

test('_check_assets on missing content: the alert, the reset, and back to the first page', async () => {
  const { page, context } = await openQuiet(program);
  await page.clock.resume();
  await navigate(page, '/settings/', 'settings-page');
  await navigate(page, '/index/', 'index-page');
  assert.equal(await page.evaluate(() => mainView.router.history.length), 3);
  assert.equal(await page.evaluate(() => _check_assets(undefined)), false);
  await settled(page);
  await page.waitForFunction(() => mainView.router.history.length === 1);
  assert.deepEqual(await page.evaluate(() => ({
    history: mainView.router.history.length,
    pages: document.querySelectorAll('.view-main > .page').length,
  })), { history: 1, pages: 1 });
  assert.deepEqual((await openDialogs(page))[0], {
    title: 'No Content!',
    text: 'Your content did not load successfully! <br>Please go to settings and click on UPDATE INFORMATION  ',
  });
  await waitUntil(page, async () => (await getItem('userData')).user.student_memo === '1');
  await context.close();
});
