// The shared loader, toasts, dialogs, popups, sheets, the content guard and template
// rendering, with their timings under Playwright's clock.
import test from 'node:test';
import assert from 'node:assert/strict';
import { useProgram, navigate, settled } from './harness.mjs';
import { loaderShown, openDialogs, openQuiet } from './shell-fixtures.mjs';

const program = useProgram(test);

async function quietApp() {
  const opened = await openQuiet(program);
  assert.equal(await loaderShown(opened.page), false);
  assert.deepEqual(await openDialogs(opened.page), []);
  return opened;
}

test('the page loader: its own limit, no limit with 0, and any pending timer hides it', async () => {
  const { page, context } = await quietApp();

  await page.evaluate(() => _show_loader(1000));
  await page.clock.runFor(999);
  assert.equal(await loaderShown(page), true);
  await page.clock.runFor(2);
  assert.equal(await loaderShown(page), false);

  // No limit: it stays until the end of a toast hides it.
  await page.evaluate(() => _show_loader(0));
  await page.clock.runFor(60000);
  assert.equal(await loaderShown(page), true);
  await page.evaluate(() => _toast('Saved', 2000));
  await page.clock.runFor(1999);
  assert.equal(await loaderShown(page), true);
  assert.equal(await page.locator('.toast.modal-in').count(), 1);
  await page.clock.runFor(2);
  assert.equal(await loaderShown(page), false);
  assert.equal(await page.locator('.toast.modal-in').count(), 0);

  // _close hides at once; the earlier 20-second timer later finds nothing to hide, but it does
  // hide a loader shown meanwhile with no limit of its own.
  await page.evaluate(() => _show_loader());
  await page.clock.runFor(500);
  await page.evaluate(() => _close());
  assert.equal(await loaderShown(page), false);
  await page.clock.runFor(10000);
  await page.evaluate(() => _show_loader(0));
  await page.clock.runFor(9499);
  assert.equal(await loaderShown(page), true);
  await page.clock.runFor(2);
  assert.equal(await loaderShown(page), false);

  // One loader at a time, whoever shows it.
  await page.evaluate(() => { _show_loader(0); _show_loader(0); });
  assert.equal(await page.locator('.preloader-modal').count(), 1);
  await page.evaluate(() => _close());
  await context.close();
});

test('alerts: a title only when given, OK by Enter, then the follow-up', async () => {
  const { page, context } = await quietApp();
  await page.evaluate(() => { window.pressed = 0; _alert('Plain <b>text</b>'); });
  assert.deepEqual(await openDialogs(page), [{ title: null, text: 'Plain <b>text</b>' }]);
  await page.keyboard.press('Enter');
  assert.deepEqual(await openDialogs(page), []);

  await page.evaluate(() => _alert('With a title', 'Heads up', () => { window.pressed += 1; }));
  assert.deepEqual(await openDialogs(page), [{ title: 'Heads up', text: 'With a title' }]);
  assert.equal(await page.evaluate(() => window.pressed), 0);
  await page.keyboard.press('Escape');
  assert.deepEqual(await openDialogs(page), []);
  assert.equal(await page.evaluate(() => window.pressed), 1);
  await context.close();
});

test('spinner dialogs close on their timers, and a timed close closes whatever is on top', async () => {
  const { page, context } = await quietApp();

  // show_dialog: about four seconds (3 s, then close_dialog's 1 s).
  await page.evaluate(() => show_dialog('Working'));
  assert.deepEqual(await openDialogs(page), [{ title: 'Working', text: null }]);
  await page.clock.runFor(3999);
  assert.equal((await openDialogs(page)).length, 1);
  await page.clock.runFor(2);
  assert.deepEqual(await openDialogs(page), []);

  // _show_loading_text with a limit: closes a second after it; with false, never by itself.
  await page.evaluate(() => _show_loading_text('Building', 2000));
  await page.clock.runFor(2999);
  assert.equal((await openDialogs(page)).length, 1);
  await page.clock.runFor(2);
  assert.deepEqual(await openDialogs(page), []);
  await page.evaluate(() => _show_loading_text('Until closed', false));
  await page.clock.runFor(300000);
  assert.deepEqual(await openDialogs(page), [{ title: 'Until closed', text: null }]);
  await page.evaluate(() => app.dialog.close());

  // alertInfo: loader and dialog gone after one second.
  await page.evaluate(() => { _show_loader(0); alertInfo('Saved'); });
  await page.clock.runFor(1001);
  assert.deepEqual(await openDialogs(page), []);
  assert.equal(await loaderShown(page), false);
  // Its four-second close still fires: it closes an alert opened meanwhile.
  await page.evaluate(() => _alert('Opened later'));
  await page.clock.runFor(3000);
  assert.deepEqual(await openDialogs(page), []);

  // A _preloader opened while an alert is open waits behind it; its close, three seconds
  // later, closes the alert that is still on top, and the preloader then shows.
  await page.evaluate(() => { _alert('First'); _preloader('Second'); });
  assert.deepEqual(await openDialogs(page), [{ title: null, text: 'First' }]);
  await page.clock.runFor(3001);
  assert.deepEqual(await openDialogs(page), [{ title: 'Second', text: null }]);
  await page.evaluate(() => app.dialog.close());
  await context.close();
});

test('_no_content lets data through, and on missing data shows the spinner, then the alert', async () => {
  const { page, context } = await quietApp();
  const present = await page.evaluate(() => [_no_content({}), _no_content([]), _no_content('')]);
  assert.deepEqual(present, [true, true, true]);
  assert.deepEqual(await openDialogs(page), []);

  const message = 'Your content did not load successfully! <br>Please go to settings and click on UPDATE INFORMATION  ';
  await page.evaluate(() => _show_loader(0));
  assert.equal(await page.evaluate(() => _no_content(undefined)), false);
  // The spinner dialog first, titled with the message (its text content: the <br> is markup).
  assert.deepEqual(await openDialogs(page), [{
    title: 'Your content did not load successfully! Please go to settings and click on UPDATE INFORMATION  ',
    text: null,
  }]);
  await page.clock.runFor(1001);
  assert.equal(await loaderShown(page), false);
  await page.clock.runFor(3000);
  assert.deepEqual(await openDialogs(page), [{ title: null, text: message }]);
  await page.evaluate(() => app.dialog.close());
  await context.close();
});

test('_alert_quit closes the popup and takes the main view back a page', async () => {
  const { page, context } = await quietApp();
  await navigate(page, '/settings/', 'settings-page');
  await page.evaluate(() => { _popup_open('.popup-psuedo-users'); _alert_quit('Nothing here', 'Sorry'); });
  assert.equal(await page.locator('.popup-psuedo-users.modal-in').count(), 1);
  await page.keyboard.press('Enter');
  await settled(page);
  await page.waitForSelector('.page-current[data-name="index-page"]');
  assert.equal(await page.locator('.popup-psuedo-users.modal-in').count(), 0);
  assert.deepEqual(await openDialogs(page), []);
  await context.close();
});

test('a popup opened by _popup_open hides the loader and ignores clicks on its backdrop', async () => {
  const { page, context } = await quietApp();
  await page.evaluate(() => { _show_loader(0); _popup_open('.popup-psuedo-users'); });
  assert.equal(await loaderShown(page), false);
  await page.evaluate(() => document.querySelector('.popup-backdrop').click());
  assert.equal(await page.locator('.popup-psuedo-users.modal-in').count(), 1);
  // A selector that finds nothing does nothing.
  assert.equal(await page.evaluate(() => _popup_open('.no-such-popup')), undefined);
  await context.close();
});

test('_sheet lists outside links and keeps the lines of an earlier call', async () => {
  const { page, context } = await quietApp();
  const lines = () => page.evaluate(() => [...document.querySelectorAll('.notice-sheet #list-elements a')].map((a) => ({
    href: a.getAttribute('href'), text: a.innerHTML, external: a.classList.contains('external'), color: getComputedStyle(a).color,
  })));
  await page.evaluate(() => _sheet('.notice-sheet', [
    { link: 'https://example.org/a', text: 'School opens <b>Monday</b>' },
    { link: 'https://example.org/b?x="1"', text: 'Exams' },
  ]));
  assert.equal(await page.locator('.notice-sheet.modal-in').count(), 1);
  assert.equal(await page.locator('.sheet-backdrop.backdrop-in').count(), 1);
  assert.deepEqual(await lines(), [
    { href: 'https://example.org/a', text: 'School opens <b>Monday</b>', external: true, color: 'rgb(0, 0, 0)' },
    { href: 'https://example.org/b?x="1"', text: 'Exams', external: true, color: 'rgb(0, 0, 0)' },
  ]);
  await page.evaluate(() => _sheet('.notice-sheet', [{ link: 'https://example.org/c', text: 'Holiday' }]));
  assert.deepEqual((await lines()).map((line) => line.text), ['School opens <b>Monday</b>', 'Exams', 'Holiday']);
  await context.close();
});

test('load_DOM renders a template from the page with {data} and appends it unescaped', async () => {
  const { page, context } = await quietApp();
  const html = await page.evaluate(() => {
    document.body.insertAdjacentHTML('beforeend',
      '<script type="text/template" id="fixture-template">{{#each data}}<li>{{this.word}}: {{this.meaning}}</li>{{/each}}</script>' +
      '<ul id="fixture-placeholder"><li>kept</li></ul>');
    load_DOM('#fixture-template', [{ word: 'sun', meaning: 'a <b>star</b>' }, { word: 'moon', meaning: 'it shines' }], '#fixture-placeholder');
    load_DOM('#no-such-template', [{ word: 'x' }], '#fixture-placeholder');
    load_DOM('#fixture-template', [{ word: 'x' }], '#no-such-placeholder');
    return document.getElementById('fixture-placeholder').innerHTML;
  });
  assert.equal(html, '<li>kept</li><li>sun: a <b>star</b></li><li>moon: it shines</li>');
  await context.close();
});
