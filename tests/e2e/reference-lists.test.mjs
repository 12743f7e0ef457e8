// The class dictionary, the learning tips and the FAQs, on small fixture records.
import test from 'node:test';
import assert from 'node:assert/strict';
import { goBack, navigate, useProgram } from './harness.mjs';
import { fixtureSnapshot, openOnFixture } from './shell-fixtures.mjs';
import { quiet } from './assessment-fixtures.mjs';

const program = useProgram(test);

// Opens the program on a start record whose reference lists are `assets_perm` (merged over
// empty lists; a field set to undefined is left out).
function openWith(assets_perm, options = {}) {
  const records = fixtureSnapshot((record) => {
    record.assets_perm = { ...record.assets_perm, ...assets_perm };
  });
  return openOnFixture(program, { records, ...options });
}

const dictionary = [
  { word: 'sum', meaning: 'the result of <b>adding</b> numbers', subject: 'Mathematics' },
  { word: 'noun', meaning: 'a naming word', subject: 'English Language' },
  { word: 'atlas', meaning: 'a book of maps', subject: '' },
  { word: 'digit', meaning: 'one of the signs 0 to 9', subject: 'Mathematics' },
  { word: 'globe', meaning: 'a round map of the Earth', subject: '' },
  { word: 'verb', meaning: 'a doing word', subject: 'English Language' },
];

const groups = (page) => page.$$eval('.dictionary-page #dictionary-placeholder .list-group', (list) => list.map((group) => ({
  title: group.querySelector('.list-group-title').textContent,
  entries: [...group.querySelectorAll('.dictionary-entry')].map((row) => row.textContent.trim()),
})));

test('the dictionary groups words by subject in order of first appearance, an empty subject as a group of its own', async () => {
  for (const [locale, title] of [['en-US', 'Class Dictionary'], ['fr-FR', 'Dictionaire De Classe']]) {
    const { page, context, errors } = await openWith({ dictionary }, { locale });
    await navigate(page, '/dictionary/', 'dictionary-page');
    await quiet(page);
    assert.equal(await page.textContent('.dictionary-page .module-name'), title);
    assert.deepEqual(await groups(page), [
      { title: 'Mathematics', entries: ['sum : the result of adding numbers', 'digit : one of the signs 0 to 9'] },
      { title: 'English Language', entries: ['noun : a naming word', 'verb : a doing word'] },
      { title: '', entries: ['atlas : a book of maps', 'globe : a round map of the Earth'] },
    ]);
    // The word is bold and the meaning's markup is rendered.
    assert.equal(await page.innerHTML('.dictionary-entry .item-title'), '<b>sum</b> : the result of <b>adding</b> numbers');
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('an empty dictionary shows its alert, uncovered, and no list; a missing one, the no-content message', async () => {
  const empty = await openWith({ dictionary: [] });
  await navigate(empty.page, '/dictionary/', 'dictionary-page');
  const alert = empty.page.locator('.dialog.modal-in');
  await alert.waitFor();
  assert.equal(await alert.locator('.dialog-title').textContent(), 'Dictionary');
  assert.equal(await alert.locator('.dialog-text').textContent(), 'There are no words in your dictionary, please go online to have them');
  assert.equal(await empty.page.locator('#dictionary-placeholder > *').count(), 0);
  // Nothing covers the alert: its button takes a click at once.
  await alert.locator('.dialog-button').click({ timeout: 3000 });
  await empty.page.waitForSelector('.dialog.modal-in', { state: 'detached' });
  await empty.context.close();

  const missing = await openWith({ dictionary: undefined });
  await navigate(missing.page, '/dictionary/', 'dictionary-page');
  await missing.page.waitForSelector('.dialog.modal-in:has-text("Your content did not load successfully!")');
  assert.equal(await missing.page.locator('#dictionary-placeholder > *').count(), 0);
  await missing.context.close();
});

test('tips are headed with their stored ids, gaps included, whether stored as text or as numbers', async () => {
  const tips = [1, 2, 3, 4, 5, 6, 7, 10].map((id) => ({
    id: id % 2 ? String(id) : id,
    content: id === 10 ? 'Read the question <em>twice</em>.' : `Tip text ${id}`,
    status: '1',
  }));
  for (const [locale, label] of [['en-US', 'Tip'], ['fr-FR', 'conseil']]) {
    const { page, context, errors } = await openWith({ tips }, { locale });
    await navigate(page, '/tips/', 'tips-page');
    await quiet(page);
    const shown = await page.$$eval('.learning-tips .accordion-list.block .accordion-item', (items) => items.map((item) => [
      item.querySelector('.item-link').textContent.trim().replace(/\s+/g, ' '),
      item.querySelector('.accordion-item-content p').innerHTML,
    ]));
    assert.deepEqual(shown.map((row) => row[0]), [1, 2, 3, 4, 5, 6, 7, 10].map((id) => `${label} ${id}`));
    assert.equal(shown[7][1], 'Read the question <em>twice</em>.');
    assert.equal(await page.textContent('.learning-tips .module-name'), locale === 'en-US' ? 'LEARNING TIPS' : "CONSEILS D'APPRENTISSAGE");
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('FAQs of every country and status are listed; one answer open at a time, its line break rendered', async () => {
  const faqs = [
    { faq_id: '1', faq_question: 'How do I start a test?', faq_answer: 'Open MCQs.<br>Then pick a subject.', faq_status: '1', country: 'Cameroon' },
    { faq_id: '2', faq_question: 'Can I use it offline?', faq_answer: 'Yes, always.', faq_status: '0', country: null },
    { faq_id: '3', faq_question: 'Where are my marks?', faq_answer: 'In RESULTS.', faq_status: '2', country: 'Nigeria' },
  ];
  const { page, context, errors } = await openWith({ faqs }, { locale: 'fr-FR' });
  await navigate(page, '/faqs/', 'faqs-page');
  await quiet(page);
  assert.equal(await page.textContent('.faqs-page .module-name'), 'FAQs');
  const items = page.locator('.faqs-page .accordion-list.block .accordion-item');
  assert.deepEqual(await items.locator('.item-title').allTextContents(), faqs.map((faq) => faq.faq_question));
  const opened = () => page.$$eval('.faqs-page .accordion-item', (list) => list.map((item) => item.classList.contains('accordion-item-opened')));

  await items.nth(0).locator('.item-link').click();
  await page.waitForFunction(() => document.querySelector('.faqs-page .accordion-item').classList.contains('accordion-item-opened'));
  const answer = items.nth(0).locator('.accordion-item-content p');
  assert.equal(await answer.locator('br').count(), 1);
  const lines = await answer.evaluate((p) => p.innerText.split('\n'));
  assert.deepEqual(lines, ['Open MCQs.', 'Then pick a subject.']);

  await items.nth(2).locator('.item-link').click();
  await page.waitForFunction(() => !document.querySelector('.faqs-page .accordion-item').classList.contains('accordion-item-opened'));
  assert.deepEqual(await opened(), [false, false, true]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('an empty tips or FAQ list shows an empty accordion and no message; going back and in again builds it afresh', async () => {
  const { page, context } = await openWith({ tips: [], faqs: [] });
  for (const [route, view] of [['/tips/', 'tips-page'], ['/faqs/', 'faqs-page'], ['/tips/', 'tips-page']]) {
    await navigate(page, route, view);
    await quiet(page);
    assert.equal(await page.locator(`.page-current[data-name="${view}"] .accordion-list.block`).count(), 1);
    assert.equal(await page.locator(`.page-current[data-name="${view}"] .accordion-item`).count(), 0);
    await goBack(page);
  }
  await context.close();
});
