// The top scores list of learner profiles and the career guidance view with its picker.
import test from 'node:test';
import assert from 'node:assert/strict';
import { navigate, openApp, useProgram } from './harness.mjs';
import { quiet, record, storeUntil, useRecord } from './assessment-fixtures.mjs';

const program = useProgram(test);

test('top scores: every profile in stored order, names as text, ANONYMOUS for an empty name, the class beneath', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server, { locale: 'fr-FR' });
  const marked = '<img src=x onerror="window.ran = 1"><b>Bold</b>';
  const profiles = [
    { id: 3, name: 'Bea', class: '5' },
    { id: 1, name: marked, class: '2' },
    { id: 7, name: '', class: '5' },
    ...Array.from({ length: 9 }, (_, i) => ({ id: 10 + i, name: `Pupil ${i}`, class: '' })),
  ];
  await useRecord(page, record(), { psuedo_users: profiles });
  await navigate(page, '/top-scores/', 'top-scores-page');
  await quiet(page);
  const seen = await page.evaluate(() => ({
    title: document.querySelector('.page-current .module-name').textContent,
    heading: document.querySelector('.page-current .block-title').textContent,
    items: [...document.querySelectorAll('.page-current .top-scores ul > li')].map((li) => [
      li.querySelector('.item-title').firstChild?.textContent ?? '',
      li.querySelector('.item-footer').textContent,
      li.querySelector('.item-after').textContent,
    ]),
    pictures: document.querySelectorAll('.page-current .top-scores img, .page-current .top-scores b').length,
    ran: window.ran ?? null,
  }));
  assert.equal(seen.title, 'MEILLEURS SCORES DE LA CLASSE');
  assert.equal(seen.heading, 'Top 10');
  assert.equal(seen.items.length, 12);
  assert.deepEqual(seen.items.slice(0, 4), [['Bea', '5', ''], [marked, '2', ''], ['ANONYMOUS', '5', ''], ['Pupil 0', '', '']]);
  assert.deepEqual([seen.pictures, seen.ran], [0, null]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('top scores without a profile list: an empty list and the loader goes', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  await useRecord(page, record());
  await navigate(page, '/top-scores/', 'top-scores-page');
  await quiet(page);
  assert.equal(await page.locator('.page-current .top-scores li').count(), 0);
  await context.close();
});

const PROFESSIONS = [
  { id: '1', name: 'Teacher', description: 'Helps children <em>learn</em>.', subjects: 'English, Mathematics', institution: 'ENS',
    institutions: [
      { name: 'ENS Yaoundé', town: 'Yaoundé', contacts: '+237 222 22 13 20; ens@uy1.example', programmes: 'Sciences' },
      { name: 'HTTC', town: 'Bambili', contacts: '', programmes: 'Languages' },
    ] },
  { id: '2', name: 'Architect', description: 'Draws buildings.', subjects: 'Mathematics, Art', institution: 'Polytechnique',
    institutions: ['National Advanced School of Public Works', 'College of Technology, Buea'] },
  { id: '3', name: 'Baker', description: 'Bakes bread.', subjects: 'Science', institution: '', institutions: [] },
];

// The description block as texts: headings, and per institution box its link and text.
const description = (page) => page.evaluate(() => {
  const block = document.querySelector('.page-current #profession-description');
  return {
    bold: [...block.children].filter((el) => el.tagName === 'B').map((b) => b.textContent),
    text: block.textContent,
    boxes: [...block.querySelectorAll('.institution')].map((box) => ({
      link: box.querySelector('a')?.getAttribute('href') ?? null,
      external: box.querySelector('a')?.classList.contains('external') ?? null,
      text: box.textContent,
      background: getComputedStyle(box).backgroundColor,
    })),
  };
});

async function pick(page, name) {
  await page.evaluate((value) => document.querySelector(`.picker .picker-item[data-picker-value="${value}"]`).click(), name);
  await page.waitForFunction((value) => document.querySelector('.page-current #career').value === value, name);
}

test('career picker: professions in snapshot order, the description follows the choice, contacts and plain-text institutions', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  const active = record();
  active.assets_perm.professions = PROFESSIONS;
  await useRecord(page, active);
  await navigate(page, '/career/', 'career-page');
  await quiet(page);
  assert.equal(await page.textContent('.page-current .module-name'), 'MY CAREER ORIENTATION');
  assert.equal(await page.inputValue('.page-current #career'), 'CLICK HERE');
  assert.equal(await page.innerHTML('.page-current #profession-description'), '');
  await page.click('.page-current #career');
  await page.waitForSelector('.picker.modal-in');
  const values = await page.$$eval('.picker .picker-item', (items) => items.map((item) => item.dataset.pickerValue));
  assert.deepEqual(values, ['Teacher', 'Architect', 'Baker']);
  assert.equal(await page.evaluate(() => document.querySelector('.picker').classList.contains('picker-3d')), true);
  await pick(page, 'Teacher');
  const teacher = await description(page);
  assert.deepEqual(teacher.bold, ['PROFESSION: ', 'SUBJECTS: ', 'DESCRIPTION: ', 'INSTITUTIONS: ']);
  assert.match(teacher.text, /^PROFESSION: {2}Teacher\s*SUBJECTS: {2}English, Mathematics\s*DESCRIPTION: {2}Helps children learn\.\s*INSTITUTIONS: /);
  assert.deepEqual(teacher.boxes, [
    { link: 'tel:+237222221320', external: true, text: 'phone_round_fillENS Yaoundé, Yaoundé.other programmes: Sciences', background: 'rgb(255, 225, 225)' },
    { link: null, external: null, text: 'HTTC, Bambili.other programmes: Languages', background: 'rgb(255, 225, 225)' },
  ]);
  await pick(page, 'Architect');
  const architect = await description(page);
  assert.deepEqual(architect.boxes.map((box) => [box.link, box.text]), [
    [null, 'National Advanced School of Public Works'], [null, 'College of Technology, Buea'],
  ]);
  await pick(page, 'Baker');
  const baker = await description(page);
  assert.match(baker.text, /INSTITUTIONS: $/);
  assert.deepEqual(baker.boxes, []);
  assert.deepEqual(errors, []);
  await context.close();
});

test('career view in French: the four headings in French', async () => {
  const { page, context } = await openApp(program.browser, program.server, { locale: 'fr-FR' });
  const active = record();
  active.assets_perm.professions = PROFESSIONS;
  await useRecord(page, active);
  await navigate(page, '/career/', 'career-page');
  await quiet(page);
  assert.equal(await page.textContent('.page-current .module-name'), 'MON ORIENTATION DE CARIERE');
  await page.click('.page-current #career');
  await page.waitForSelector('.picker.modal-in');
  await pick(page, 'Teacher');
  const seen = await description(page);
  assert.deepEqual(seen.bold, ['MÉTIER : ', 'MATIÈRES : ', 'DESCRIPTION : ', 'ÉTABLISSEMENTS : ']);
  assert.match(seen.boxes[0].text, /autres formations : Sciences$/);
  await context.close();
});

test('career view without reference content: the no-content alert, the account reset and back home', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  const active = record();
  delete active.assets_perm;
  await useRecord(page, active);
  await navigate(page, '/career/', 'career-page');
  const alert = await page.waitForSelector('.dialog.modal-in .dialog-title:text-is("No Content!")');
  assert.match(await alert.evaluate((title) => title.nextElementSibling.innerHTML), /^Your content did not load successfully!/);
  await page.waitForSelector('.page-current[data-name="index-page"]');
  const reset = await storeUntil(page, 'userData', (value) => value?.user?.class_memo === '1');
  assert.deepEqual([reset.user.system_memo, reset.user.student_memo], ['1', '1']);
  await context.close();
});
