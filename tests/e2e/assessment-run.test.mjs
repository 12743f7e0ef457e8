// The test run: question blocks, placeholders, reporting links, the two clocks with their
// 61-tick minutes, automatic marking, leaving a test, and the question speaker.
import test from 'node:test';
import assert from 'node:assert/strict';
import { goBack, openApp, readStore, useProgram } from './harness.mjs';
import { PICTURE, answer, lastScore, markNow, openChooser, question, quiet, record, startTest, useRecord } from './assessment-fixtures.mjs';

const program = useProgram(test, { settings: { messaging_base: 'https://wa.example/', report_mail: 'report@zelu.example' } });

const MIXED = { id: '1', name: 'Mixed: Blocks' };
const EIGHT = { id: '2', name: 'Eight: Orders' };

const r1 = question('r1', {
  topic_arr: [MIXED],
  question: 'In _country_ we say _country_; _town_ is _town_. Fill __ in.',
  answers: { a: '_country_ A', b: 'wrong b', c: 'wrong c', d: null },
  explanation: '<p>Because <b>_country_</b>.</p>',
  mock_category: 'P.9 Revision',
});
const r2 = question('r2', {
  topic_arr: [MIXED], img: '9001.jpg', category: 'Pictures',
  question: 'He said "hi" & <b>left</b>?', explanation: '<p><br></p><p>Hidden</p>',
});
const r3 = question('r3', { topic_arr: [MIXED], img: '404.jpg', category: 'Pictures', lang: 'fr-FR', question: 'Où est <i>la gare</i> ?' });
const eight = Array.from({ length: 8 }, (_, i) => question(`e${i}`, { topic_arr: [EIGHT] }));

const bank = () => record({ mcqs: { Mathematics: [r1, r2, r3, ...eight] } });

// Text of the clock as the learner reads it, blanks squeezed.
const clockText = (page) => page.evaluate(() => document.querySelector('.evaluation-page #counter').textContent.trim().replace(/\s+/g, ' '));

// Opens the chooser with the clock stopped, so that the test's clock ticks only when told to.
async function chooserWithStoppedClock(page) {
  await openChooser(page);
  // A moment safely ahead of the page's clock, however busy the machine is.
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 2000));
}

async function startPaused(page, row) {
  await page.click(`.popup-zelu ${row}`);
  await page.waitForSelector('.evaluation-page #submit', { state: 'visible' });
}

test('question blocks: shuffled choices, the answer box last, pictures by the rule, reporting row hidden', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  await useRecord(page, bank());
  await openChooser(page);
  await page.uncheck('.popup-zelu #mcq-shuffle');
  // The loading dialog covers the page while the blocks are built.
  const dialogSeen = page.waitForSelector('.dialog.modal-in:has-text("Zelu Tutor is building questions just for you")');
  await page.click('.popup-zelu .subj-topics[data-subject="Mixed: Blocks"]');
  await dialogSeen;
  await page.waitForSelector('.evaluation-page #submit', { state: 'visible' });
  await quiet(page);
  const blocks = await page.$$eval('.evaluation-page #zelu-quiz .question-container', (els) => els.map((el) => ({
    parts: [...el.children].map((child) => child.tagName === 'HR' ? 'hr' : child.className),
    lang: el.querySelector('.question').getAttribute('data-lang'),
    question: el.querySelector('.question').innerHTML,
    pictureLast: el.querySelector('.question').lastElementChild?.tagName === 'IMG',
    picture: el.querySelector('.question img')?.getAttribute('src') ?? null,
    choices: [...el.querySelectorAll('.answers .mcq-choices')].map((c) => ({
      name: c.querySelector('input').name, value: c.querySelector('input').value, text: c.textContent,
    })),
    lastOfAnswers: el.querySelector('.answers').lastElementChild.className,
    answerShown: getComputedStyle(el.querySelector('.answer-display')).display !== 'none',
    answerBox: el.querySelector('.answer-display').innerHTML,
    reporterShown: getComputedStyle(el.querySelector('.question-reporter')).display !== 'none',
  })));
  assert.equal(blocks.length, 3);
  for (const block of blocks) {
    assert.deepEqual(block.parts, ['icon f7-icons mcq-speak', 'question-reporter', 'hr', 'question center-block', 'answers']);
    assert.equal(block.lastOfAnswers, 'answer-display');
    assert.equal(block.answerShown, false);
    assert.equal(block.reporterShown, false);
  }
  // A three-choice question: three boxes of group question0, the right one valued "a".
  assert.deepEqual(blocks[0].choices.map((c) => c.value).sort(), ['a', 'b', 'c']);
  assert.ok(blocks[0].choices.every((c) => c.name === 'question0'));
  assert.equal(blocks[0].choices.find((c) => c.value === 'a').text, 'Cameroon A');
  assert.match(blocks[0].question, /^In Cameroon we say Cameroon; (Buea|Limbe|Kumba|Tiko) is \1\. Fill __ in\.$/);
  // The answer box keeps choice a as stored and shows the explanation with placeholders filled.
  assert.equal(blocks[0].answerBox, '<label class="answer-label">Ans</label>: _country_ A<hr><p>Because <b>Cameroon</b>.</p>');
  // An explanation holding the empty-paragraph marker is not shown at all.
  assert.equal(blocks[1].answerBox, '<label class="answer-label">Ans</label>: right r2');
  // In a topic test pictures follow the text; a missing picture shows the placeholder.
  assert.deepEqual(blocks.map((b) => [b.picture, b.pictureLast]), [[null, false], [PICTURE, true], ['img/template.jpg', true]]);
  assert.equal(blocks[2].lang, 'fr-FR');
  assert.deepEqual(errors, []);
  await goBack(page);
  // In a category test whose first question has a picture, every picture comes first.
  await openChooser(page);
  await startTest(page, '.popup-zelu .category-topics:text-is("Pictures")');
  const firstChild = await page.$$eval('.evaluation-page .question', (els) => els.map((el) => el.firstElementChild?.tagName));
  assert.deepEqual(firstChild, ['IMG', 'IMG']);
  await context.close();
});

test('choices are shuffled for every question on its own; the right answer is always the one valued "a"', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  await useRecord(page, bank());
  await openChooser(page);
  await startTest(page, '.popup-zelu .subj-topics[data-subject="Eight: Orders"]');
  const orders = await page.$$eval('.evaluation-page .question-container', (els) => els.map((el) =>
    [...el.querySelectorAll('.mcq-choices')].map((c) => `${c.querySelector('input').value}=${c.textContent.split(' ')[0]}`).join()));
  assert.equal(orders.length, 8);
  for (const order of orders) for (const pair of order.split(',')) {
    const [value, word] = pair.split('=');
    assert.equal(word, value === 'a' ? 'right' : 'wrong', order);
  }
  assert.ok(new Set(orders).size > 1, 'eight questions never all get the same order');
  await context.close();
});

test('the reporting links carry the question, URL-encoded, to the messaging service, the report mailbox and SMS', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  await useRecord(page, bank());
  await openChooser(page);
  await page.uncheck('.popup-zelu #mcq-shuffle');
  await startTest(page, '.popup-zelu .subj-topics[data-subject="Mixed: Blocks"]');
  const links = await page.$$eval('.evaluation-page .question-container:nth-child(2) .question-reporter a', (as) => as.map((a) => ({
    href: a.getAttribute('href'), external: a.classList.contains('external'),
  })));
  assert.ok(links.every((l) => l.external));
  const [whatsapp, mail, sms] = links.map((l) => l.href);
  const wa = new URL(whatsapp);
  assert.equal(wa.origin + wa.pathname, 'https://wa.example/send');
  assert.equal(wa.searchParams.get('phone'), '+237677445566');
  assert.equal(wa.searchParams.get('text'), '"question:r2 He said "hi" & <b>left</b>?"');
  assert.ok(whatsapp.includes('text=%22question%3Ar2%20He%20said%20%22hi%22%20%26%20%3Cb%3Eleft%3C%2Fb%3E%3F%22'));
  assert.ok(mail.startsWith('mailto:report@zelu.example?Subject='));
  assert.equal(decodeURIComponent(mail.split('?Subject=')[1]), '"subject:r2 He said "hi" & <b>left</b>?"');
  assert.equal(sms, 'sms:677445566?body=%22subject%3Ar2%22');
  // After marking the row shows, its links spread across it.
  await markNow(page);
  const row = await page.$eval('.evaluation-page .question-container .question-reporter', (el) => getComputedStyle(el).display);
  assert.equal(row, 'flex');
  await context.close();
});

test('a subject without an administrator still gets its reporting row, with the dialling prefix alone', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  await useRecord(page, record({ mcqs: { English: [question('x1', { subject: ['92', 'English'] })] } }));
  await openChooser(page, 'English');
  await startTest(page, '.popup-zelu .mock-exams');
  const [whatsapp, , sms] = await page.$$eval('.evaluation-page .question-reporter a', (as) => as.map((a) => a.getAttribute('href')));
  assert.equal(new URL(whatsapp).searchParams.get('phone'), '+237');
  assert.equal(sms, 'sms:?body=%22subject%3Ax1%22');
  await context.close();
});

test('the messaging link drops only a trunk "0" from the administrator\'s number', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  const phones = await page.evaluate(() => ['0677445566', '677445566', '0', '70'].map((admin_contact) => {
    const link = _report_links({ question_id: 'q', question: 'q' }, { zip: '+237' }, { admin_contact });
    return new URL(link.whatsapp).searchParams.get('phone');
  }));
  assert.deepEqual(phones, ['+237677445566', '+237677445566', '+237', '+23770']);
  await context.close();
});

test('placeholders are filled from the active account, each kind drawn once per text', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  await useRecord(page, bank());
  const filled = await page.evaluate(async () => {
    const texts = ['_country_ and _country_', '_town_ to _town_', '_name_ _name_ in _region_', '_city_ costs 5 _currency_',
      'Fill __ and ___.', 'no placeholder', '_shop_ is shut'];
    const out = {};
    for (const text of texts) out[text] = await customiseData(text);
    const towns = new Set();
    for (let i = 0; i < 60; i++) towns.add(await customiseData('_town_'));
    out.towns = [...towns].sort();
    return out;
  });
  assert.equal(filled['_country_ and _country_'], 'Cameroon and Cameroon');
  assert.match(filled['_town_ to _town_'], /^(Buea|Limbe|Kumba|Tiko) to \1$/);
  assert.match(filled['_name_ _name_ in _region_'], /^(Ngwa|Ewane|Fon) \1 in (South West|Littoral)$/);
  assert.equal(filled['_city_ costs 5 _currency_'], 'Buea costs 5 FCFA');
  assert.equal(filled['Fill __ and ___.'], 'Fill __ and ___.');
  assert.equal(filled['no placeholder'], 'no placeholder');
  // A placeholder whose field is empty stays as written.
  assert.equal(filled['_shop_ is shut'], '_shop_ is shut');
  assert.deepEqual(filled.towns, ['Buea', 'Kumba', 'Limbe', 'Tiko']);
  // A new active record is used at once; blanks stay blanks when the pub_ fields are empty.
  await useRecord(page, record({ user: { country_name: 'Ghana', pub_name: '', pub_town: null, pub_region: null, pub_city: null } }));
  const after = await page.evaluate(async () => [await customiseData('_country_'), await customiseData('__ _name_ _town_')]);
  assert.deepEqual(after, ['Ghana', '__ _name_ _town_']);
  await context.close();
});

test('the count-up clock shows 0 : 0 : 60 one tick before 0 : 1 : 0 and files the time it shows', async () => {
  const { page, context } = await openApp(program.browser, program.server, { clock: true });
  await useRecord(page, bank());
  await chooserWithStoppedClock(page);
  await startPaused(page, '.subj-topics[data-subject="Mixed: Blocks"]');
  assert.equal(await page.$eval('.evaluation-page #counter', (el) => getComputedStyle(el).display), 'block');
  assert.equal(await clockText(page), 'TICKER');
  await page.clock.runFor(1000);
  assert.equal(await clockText(page), '0 : 0 : 1');
  await page.clock.runFor(59000);
  assert.equal(await clockText(page), '0 : 0 : 60');
  await page.clock.runFor(1000);
  assert.equal(await clockText(page), '0 : 1 : 0');
  await page.clock.runFor(11000);
  // The exact text: two blanks each side of each colon.
  assert.equal(await page.$eval('.evaluation-page #counter', (el) => el.textContent.trim()), '0  :  1  :  11');
  await page.clock.resume();
  await quiet(page);
  await markNow(page);
  const score = await lastScore(page, 1);
  assert.equal(score.report.time, '0  :  1  :  11');
  // The clock stopped at marking and stays frozen as plain text.
  await page.waitForTimeout(1500);
  assert.equal(await page.$eval('.evaluation-page #counter', (el) => [el.children.length, el.textContent.trim()].join('|')), '0|0  :  1  :  11');
  await context.close();
});

test('the countdown starts at 0 : 59 : 60, files the time used, and marks itself after 3,660 ticks', async () => {
  const { page, context } = await openApp(program.browser, program.server, { clock: true });
  await useRecord(page, bank());
  // Marked by hand at 0 : 45 : 30: 14 minutes 30 seconds used.
  await chooserWithStoppedClock(page);
  await startPaused(page, '.mock-exams');
  await page.clock.runFor(1000);
  assert.equal(await clockText(page), '0 : 59 : 60');
  await page.clock.runFor(884000);
  assert.equal(await clockText(page), '0 : 45 : 30');
  await page.clock.resume();
  await quiet(page);
  await markNow(page);
  assert.equal((await lastScore(page, 1)).report.time, '0 : 14 : 30');
  await page.click('.popup-zelu-results #psuedo-btn');
  await goBack(page);
  // Left alone, the test is marked at the 3,660th tick.
  await chooserWithStoppedClock(page);
  await startPaused(page, '.mock-exams');
  await page.clock.runFor(3659000);
  assert.equal(await clockText(page), '0 : 0 : 1');
  assert.equal(await page.locator('.popup-zelu-results.modal-in').count(), 0);
  await page.clock.runFor(1000);
  await page.clock.resume();
  await page.waitForSelector('.popup-zelu-results.modal-in');
  const score = await lastScore(page, 2);
  assert.equal(score.report.time, '0 : 59 : 60');
  assert.equal(await clockText(page), '0 : 0 : 0');
  assert.equal(await page.locator('.evaluation-page #submit').isVisible(), false);
  assert.equal(await page.locator('.evaluation-page .bottom-btn a.see-stats[href="/statistics/"]').textContent(), 'See My Stats');
  // The clock no longer runs.
  await page.waitForTimeout(1500);
  assert.equal(await clockText(page), '0 : 0 : 0');
  assert.deepEqual(await readStore(page, 'uquiz_count_9'), { uquiz_count_9: 2 });
  await context.close();
});

test('marking before the clock has ticked files a time of zero', async () => {
  const { page, context } = await openApp(program.browser, program.server, { clock: true });
  await useRecord(page, bank());
  const cases = [
    { row: '.subj-topics[data-subject="Mixed: Blocks"]', time: '0  :  0  :  0' },
    { row: '.mock-exams', time: '0 : 0 : 0' },
  ];
  for (const [i, c] of cases.entries()) {
    await chooserWithStoppedClock(page);
    await startPaused(page, c.row);
    // The page loader still covers the view: the button is pressed directly.
    await page.$eval('.evaluation-page #submit', (button) => button.click());
    await page.clock.resume();
    assert.equal((await lastScore(page, i + 1)).report.time, c.time);
    await quiet(page);
    await page.click('.popup-zelu-results #psuedo-btn');
    await goBack(page);
  }
  await context.close();
});

test('the loader covers the start of a test for a second, except for category and teacher tests', async () => {
  const { page, context } = await openApp(program.browser, program.server, { clock: true });
  await useRecord(page, record({
    mcqs: { Mathematics: [r1, r2, r3, ...eight] },
    user: { teacher_exams: [{ id: '7', subject: '91', name: 'Tr', start_date: '2020-01-01 08:00:00', mcqs: '["r1"]', tutor_id: 'T1' }] },
  }));
  const covered = () => page.evaluate(() => document.documentElement.classList.contains('with-modal-preloader'));
  const cases = [
    ['.subj-topics[data-subject="Mixed: Blocks"]', true],
    ['.mock-exams', true],
    // A personalised mock's loader goes after a second as well, not later.
    ['.mock-category-topics', true],
    ['.category-topics', false],
    ['.teacher-mock-exam', false],
  ];
  for (const [row, loader] of cases) {
    await chooserWithStoppedClock(page);
    await startPaused(page, row);
    assert.equal(await covered(), loader, row);
    await page.clock.runFor(1000);
    assert.equal(await covered(), false, row);
    await page.clock.resume();
    await quiet(page);
    await goBack(page);
  }
  await context.close();
});

test('leaving a test before marking stops its clock and stores nothing', async () => {
  const { page, context } = await openApp(program.browser, program.server, { clock: true });
  await useRecord(page, bank());
  await chooserWithStoppedClock(page);
  await startPaused(page, '.mock-exams');
  await page.clock.runFor(600000);
  assert.equal(await clockText(page), '0 : 50 : 10');
  await page.clock.resume();
  await quiet(page);
  await answer(page, 0, 'a');
  const loaderShown = page.waitForFunction(() => document.documentElement.classList.contains('with-modal-preloader'));
  await goBack(page);
  await loaderShown;
  const ticks = await page.evaluate(() => _test_clock.ticks);
  await page.waitForTimeout(2500);
  assert.equal(await page.evaluate(() => _test_clock.ticks), ticks);
  assert.deepEqual(await readStore(page, 'uscore_status_9', 'uquiz_count_9', 'psuedo'),
    { uscore_status_9: null, uquiz_count_9: null, psuedo: null });
  await context.close();
});

test('the speaker icon reads its question aloud in the question\'s language', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  await useRecord(page, bank());
  await openChooser(page);
  await page.uncheck('.popup-zelu #mcq-shuffle');
  await startTest(page, '.popup-zelu .subj-topics[data-subject="Mixed: Blocks"]');
  await page.evaluate(() => {
    window.spoken = [];
    window.read = (text, lang) => window.spoken.push([text, lang]);
  });
  await page.click('.evaluation-page .question-container:nth-child(3) .mcq-speak');
  await page.click('.evaluation-page .question-container:nth-child(2) .mcq-speak');
  assert.deepEqual(await page.evaluate(() => window.spoken), [
    ['Où est la gare ?', 'fr-FR'],
    ['He said "hi" & left?', 'en-US'],
  ]);
  await context.close();
});
