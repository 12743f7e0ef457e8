// The results marksheet and the answer review it opens.
import test from 'node:test';
import assert from 'node:assert/strict';
import { goBack, navigate, openApp, useProgram } from './harness.mjs';
import { PICTURE, answer, lastScore, markNow, openChooser, question, quiet, record, startTest, useRecord } from './assessment-fixtures.mjs';

const program = useProgram(test);

const bank = () => record({
  mcqs: {
    Mathematics: [
      question('v1', { topic_arr: [{ id: '1', name: 'Review: One' }], explanation: '<p>Why</p>' }),
      question('v2', { topic_arr: [{ id: '1', name: 'Review: One' }], question: 'In _country_?' }),
      question('v3', { img: '9001.jpg', answers: { a: 'yes', b: 'no', c: null, d: null } }),
      question('v4'),
      question('v5'),
    ],
    English: [question('e1', { subject: ['92', 'English'] })],
  },
});

const QUOTED = 'It\'s "quoted": part two: three';

// Score records as they may sit in the list: made by this program (numbers) or brought back
// from the web service (texts), some without an order number.
function scores(at) {
  return [
    {
      _numerical_order: 1, _date: at, subject: 'Mathematics', topic: QUOTED,
      report: {
        correct: ['v2', 'v3'], class: '9', wrong: [{ qn_id: 'v4', u_ans: 'b' }, { qn_id: 'v1' }], percentage: '50.00',
        time: '0  :  1  :  11', _numerical_order: 1, qns: ['v4', 'v3', 'v2', 'v1', 'v2', 'gone'],
      },
    },
    { subject: 'Mathematics', topic: 'No order', report: { percentage: '10.00', time: '1', qns: ['v1'] } },
    { _numerical_order: 0, _date: at, subject: 'Mathematics', topic: 'Zero', report: { percentage: '0.00', time: '1', qns: ['v1'] } },
    { _numerical_order: '', _date: at, subject: 'Mathematics', topic: 'Empty', report: { percentage: '0.00', time: '1', qns: ['v1'] } },
    {
      _numerical_order: '2', _date: String(at + 60000), subject: 'English', topic: 'Mock Mode : 50 MCQs',
      report: { correct: ['e1'], percentage: '100.00', time: '0 : 3 : 4', _numerical_order: '2', qns: ['e1'] },
    },
    { _numerical_order: 3, _date: 'soon', subject: 'History', topic: 'Gone', report: { percentage: '0.00', time: '0 : 0 : 9', qns: ['h1'] } },
  ];
}

async function openResults(page) {
  await navigate(page, '/results/', 'results-page');
  await quiet(page);
}

const rows = (page) => page.$$eval('.results-page #userMarkTable tbody tr', (trs) => trs.map((tr) =>
  [...tr.children].map((td) => (td.classList.contains('data-signature') ? td.className : td.textContent))));

test('the marksheet lists every record that has an order number, oldest first; its headers stay English', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server, { locale: 'fr-FR' });
  const at = await page.evaluate(() => new Date(2025, 0, 1, 23, 5).getTime());
  await useRecord(page, bank(), { uscore_status_9: scores(at) });
  await openResults(page);
  assert.deepEqual(await rows(page), [
    ['data-signature label-cell', 'Mathematics', QUOTED, '50.00', '0  :  1  :  11', '1/1/2025 | 23:5'],
    ['data-signature label-cell', 'English', 'Mock Mode : 50 MCQs', '100.00', '0 : 3 : 4', '1/1/2025 | 23:6'],
    ['data-signature label-cell', 'History', 'Gone', '0.00', '0 : 0 : 9', 'NaN/NaN/NaN | NaN:NaN'],
  ]);
  const labels = await page.evaluate(() => ({
    title: document.querySelector('.results-page .module-name').textContent,
    marksheet: document.querySelector('.results-page .marksheet').textContent,
    headers: [...document.querySelectorAll('#userMarkTable thead th')].map((th) => th.textContent.trim()),
  }));
  assert.deepEqual(labels, {
    title: 'RÉSULTATS', marksheet: 'MON RELEVÉ DE NOTES',
    headers: ['VIEW', 'SUBJECT', 'TOPIC', 'PERCENTAGE', 'TIME TAKEN', 'DATE | TIME'],
  });
  assert.deepEqual(errors, []);
  await context.close();
});

test('without a score list the marksheet stays empty and says there are no statistics yet', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  await useRecord(page, bank());
  const dialog = page.waitForSelector('.dialog.modal-in:has-text("You have no statistics yet, start by taking evaluations now")');
  await navigate(page, '/results/', 'results-page');
  await dialog;
  assert.equal(await page.locator('#userMarkTable tbody tr').count(), 0);
  await context.close();
});

test('the VIEW cell hands its whole record, quotes and all, to the review: bank order, each question once, green or red', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  const at = await page.evaluate(() => Date.now());
  const list = scores(at);
  await useRecord(page, bank(), { uscore_status_9: list });
  await openResults(page);
  const signature = await page.$eval('#userMarkTable tbody tr:first-child td.data-signature', (td) => JSON.parse(td.getAttribute('data-signature')));
  assert.deepEqual(signature, list[0]);
  await page.click('#userMarkTable tbody tr:first-child td.data-signature');
  await page.waitForSelector('#popup-results.modal-in');
  const review = () => page.evaluate(() => {
    const popup = document.querySelector('#popup-results');
    return {
      time: popup.querySelector('.time').textContent,
      topic: popup.querySelector('.topic').innerHTML,
      blocks: [...popup.querySelectorAll('#past-qns .question-container')].map((block) => ({
        colour: getComputedStyle(block).backgroundColor,
        question: block.querySelector('.question').textContent,
        pictureLast: block.querySelector('.question').lastElementChild?.getAttribute('src') ?? null,
        choices: [...block.querySelectorAll('.mcq-choices input')].map((input) => `${input.name}:${input.value}:${input.disabled}:${input.checked}`).sort(),
        extras: block.querySelectorAll('.answer-display, .question-reporter, .mcq-speak').length,
      })),
    };
  });
  const first = await review();
  assert.equal(first.time, '0  :  1  :  11');
  assert.equal(first.topic, 'IT\'S "QUOTED"<br> part two');
  const red = 'rgba(235, 176, 176, 0.56)';
  const green = 'rgba(153, 231, 153, 0.52)';
  assert.deepEqual(first.blocks.map((b) => [b.question, b.colour]), [
    ['Question v1?', red], ['In Cameroon?', green], ['Question v3?', green], ['Question v4?', red],
  ]);
  assert.equal(first.blocks[2].pictureLast, PICTURE);
  assert.deepEqual(first.blocks[2].choices, ['question2:a:true:false', 'question2:b:true:false']);
  assert.deepEqual(first.blocks[0].choices, ['question0:a:true:false', 'question0:b:true:false', 'question0:c:true:false', 'question0:d:true:false']);
  assert.ok(first.blocks.every((b) => b.extras === 0), 'the review shows no answers, explanations, reporting rows or speakers');
  // Another record replaces the popup's title, heading and questions.
  await page.click('#popup-results .popup-close');
  await page.waitForSelector('#popup-results.modal-in', { state: 'hidden' });
  await page.click('#userMarkTable tbody tr:nth-child(2) td.data-signature');
  await page.waitForSelector('#popup-results.modal-in');
  const second = await review();
  assert.equal(second.time, '0 : 3 : 4');
  assert.equal(second.topic, 'MOCK MODE <br> 50 MCQs');
  assert.deepEqual(second.blocks.map((b) => [b.question, b.colour]), [['Question e1?', green]]);
  await page.click('#popup-results .popup-close');
  await page.waitForSelector('#popup-results.modal-in', { state: 'hidden' });
  // A subject that is no longer in the bank: no review opens.
  await page.click('#userMarkTable tbody tr:nth-child(3) td.data-signature');
  await page.waitForTimeout(800);
  assert.equal(await page.locator('#popup-results.modal-in').count(), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test('topic headings and date texts', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  const seen = await page.evaluate(() => ({
    topics: ['Numbers', 'Mock Mode : 50 MCQs', 'Shapes: Angles: Right', 'Past Paper 2025', ': lonely'].map(format_module_topic),
    dates: [
      new Date(2024, 2, 5, 9, 7).getTime(),
      String(new Date(2025, 11, 31, 0, 0).getTime()),
      'not a date',
    ].map(zeluDateFormat),
  }));
  assert.deepEqual(seen.topics, ['NUMBERS', 'MOCK MODE <br> 50 MCQs', 'SHAPES<br> Angles', 'PAST PAPER 2025', '<br> lonely']);
  assert.deepEqual(seen.dates, ['5/3/2024 | 9:7', '31/12/2025 | 0:0', 'NaN/NaN/NaN | NaN:NaN']);
  await context.close();
});

test('a test finished after the marksheet was opened is listed on the next visit, and its review matches it', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  await useRecord(page, bank());
  await navigate(page, '/results/', 'results-page');
  await goBack(page);
  await quiet(page);
  await openChooser(page);
  await page.uncheck('.popup-zelu #mcq-shuffle');
  await startTest(page, '.popup-zelu .subj-topics[data-subject="Review: One"]');
  await answer(page, 1, 'a');
  await markNow(page);
  await lastScore(page, 1);
  await quiet(page);
  await page.click('.popup-zelu-results #psuedo-btn');
  await quiet(page);
  await goBack(page);
  await openResults(page);
  const listed = await rows(page);
  assert.equal(listed.length, 1);
  assert.deepEqual(listed[0].slice(1, 4), ['Mathematics', 'Review: One', '50.00']);
  await page.click('#userMarkTable tbody tr:first-child td.data-signature');
  await page.waitForSelector('#popup-results.modal-in');
  const colours = await page.$$eval('#popup-results .question-container', (blocks) => blocks.map((b) => getComputedStyle(b).backgroundColor));
  assert.deepEqual(colours, ['rgba(235, 176, 176, 0.56)', 'rgba(153, 231, 153, 0.52)']);
  await context.close();
});

test('a long marksheet: every row in order once the first screen is drawn, and a late row opens its own review', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  const at = await page.evaluate(() => Date.now());
  const list = Array.from({ length: 95 }, (_, i) => ({
    _numerical_order: i + 1, _date: at + i * 60000, subject: 'Mathematics', topic: `Test ${i + 1}`,
    report: { correct: ['v1'], percentage: '100.00', time: '0 : 0 : 5', _numerical_order: i + 1, qns: ['v1'] },
  }));
  await useRecord(page, bank(), { uscore_status_9: list });
  await openResults(page);
  assert.deepEqual((await rows(page)).map((row) => row[2]), list.map((score) => score.topic));
  await page.click('#userMarkTable tbody tr:nth-child(90) td.data-signature');
  await page.waitForSelector('#popup-results.modal-in');
  await page.waitForFunction(() => document.querySelector('#popup-results .topic').textContent === 'TEST 90');
  assert.deepEqual(errors, []);
  await context.close();
});
