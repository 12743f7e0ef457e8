// Structural questions: the subject list in map order (empty, with no message, for the shipped
// empty list), one subject's questions as an accordion with one item open at a time and the
// answers' markup rendered, and the two ways a subject's view stays empty.
import test from 'node:test';
import assert from 'node:assert/strict';
import { navigate, openApp, settled, useProgram } from './harness.mjs';
import { quiet, useRecord } from './assessment-fixtures.mjs';
import { openDialogs } from './shell-fixtures.mjs';
import { resourcesRecord } from './notes-fixtures.mjs';

const program = useProgram(test);

const NO_CONTENT = 'Your content did not load successfully! <br>Please go to settings and click on UPDATE INFORMATION  ';

const withStructurals = () => resourcesRecord((r) => {
  r.assets_temp.structurals = {
    'Social Studies': [
      { id: '301', content: 'Name two things sold at a market.', response: '<ul><li>Fruit</li><li>Cloth</li></ul>' },
      { id: '302', content: 'Why do towns need roads?', response: '<p>To carry <b>goods</b> and people.</p>' },
      { id: '303', content: 'Who leads a village?', response: 'The chief.' },
    ],
    Mathematics: [],
    // No subject entry of the record carries this name.
    Art: [{ id: '401', content: 'Name a colour.', response: 'Red.' }],
  };
});

const openItems = (page) => page.$$eval('.page-current .accordion-item', (items) =>
  items.filter((item) => item.classList.contains('accordion-item-opened')).map((item) => item.querySelector('.subject-identifier').id));

test('a subject with a blank: its questions in order, closed, opening one closes the other, answers rendered', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  await useRecord(page, withStructurals());
  await navigate(page, '/main-structurals/', 'main-structurals-page');
  await quiet(page);
  assert.equal(await page.textContent('.structurals-page .module-name'), 'STRUCTURAL QUESTIONS');
  assert.deepEqual(await page.$$eval('.structurals-page #structurals-subject-list li', (items) => items.map((li) => [
    li.querySelector('.item-content .el-box').textContent, li.querySelector('a.button.panel-close').textContent,
    li.querySelector('a.button.panel-close').getAttribute('href'),
  ])), [
    ['Soc', 'Social Studies', '/structurals/Social Studies/'],
    ['Mat', 'Mathematics', '/structurals/Mathematics/'],
    ['Art', 'Art', '/structurals/Art/'],
  ]);

  await page.click('.structurals-page a:text-is("Social Studies")');
  await page.waitForSelector('.page-current[data-name="structurals-page"] .accordion-item');
  await settled(page);
  await quiet(page);
  assert.equal(await page.textContent('.page-current .subject-title'), 'Social Studies');
  const items = await page.$$eval('.page-current .list.accordion-list.blocks .accordion-item', (els) => els.map((item) => ({
    id: item.querySelector('a .item-inner.subject-identifier').id,
    header: item.querySelector('.subject-identifier').innerHTML,
    answer: item.querySelector('.accordion-item-content.block').innerHTML,
  })));
  assert.deepEqual(items, [
    { id: '301', header: '<em>Name two things sold at a market.</em>', answer: '<ul><li>Fruit</li><li>Cloth</li></ul>' },
    { id: '302', header: '<em>Why do towns need roads?</em>', answer: '<p>To carry <b>goods</b> and people.</p>' },
    { id: '303', header: '<em>Who leads a village?</em>', answer: 'The chief.' },
  ]);
  assert.deepEqual(await openItems(page), []);
  await page.click('.page-current #\\33 02');
  await page.waitForFunction(() => document.querySelectorAll('.page-current .accordion-item-opened').length === 1);
  assert.deepEqual(await openItems(page), ['302']);
  assert.ok(await page.isVisible('.page-current b:text-is("goods")'));
  await page.click('.page-current #\\33 03');
  await page.waitForFunction(() => document.querySelector('.page-current .accordion-item-opened #\\33 03'));
  assert.deepEqual(await openItems(page), ['303']);
  assert.deepEqual(errors, []);
  await context.close();
});

test('empty and missing: the shipped empty list, a subject without questions, a subject without an entry', async () => {
  const cases = [
    { name: 'the shipped empty list: no rows, no message', record: resourcesRecord(), route: ['/main-structurals/', 'main-structurals-page'],
      list: '#structurals-subject-list ul', html: '', dialogs: [] },
    { name: 'no structural questions at all: the message', record: resourcesRecord((r) => { delete r.assets_temp.structurals; }),
      route: ['/main-structurals/', 'main-structurals-page'], list: '#structurals-subject-list ul', html: '', dialogs: [NO_CONTENT] },
    { name: 'an empty list for the subject: the message, then an empty accordion', record: withStructurals(),
      route: ['/structurals/Mathematics/', 'structurals-page'], list: '#structurals-placeholder .accordion-list ul', html: '', dialogs: [NO_CONTENT] },
  ];
  for (const c of cases) {
    const { page, context, errors } = await openApp(program.browser, program.server);
    await useRecord(page, c.record);
    await navigate(page, ...c.route);
    // The no-content alert (it follows a spinner), or the loader gone once the view is built.
    if (c.dialogs.length) await page.waitForSelector('.dialog.modal-in .dialog-text', { timeout: 15000 });
    else await quiet(page);
    assert.deepEqual((await openDialogs(page)).map((dialog) => dialog.text), c.dialogs, c.name);
    assert.equal((await page.innerHTML(`.page-current ${c.list}`)).trim(), c.html, c.name);
    assert.deepEqual(errors, [], c.name);
    await context.close();
  }

  // A subject no entry of the record names: nothing at all, not even its title, and no message.
  const { page, context } = await openApp(program.browser, program.server);
  await useRecord(page, withStructurals());
  await page.evaluate(() => {
    window.loaderHidden = 0;
    const close = window._close;
    window._close = () => { window.loaderHidden += 1; close(); };
  });
  await navigate(page, '/structurals/Art/', 'structurals-page');
  // The record has been read once the adverts strip and the view have both had their turn.
  await page.evaluate(() => getItem('userData'));
  await page.waitForTimeout(1500);
  assert.deepEqual(await page.evaluate(() => [
    document.querySelector('.page-current #structurals-placeholder').innerHTML,
    document.querySelector('.page-current .subject-title').textContent,
    window.loaderHidden,
  ]), ['', '', 0]);
  assert.deepEqual(await openDialogs(page), []);
  await context.close();
});
