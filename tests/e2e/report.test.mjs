// The progress report: its figures on a fixture history, the most missed questions with ties,
// the mistakes still due, learner-typed names as text, the empty report, the print style, and
// the marksheet's CSV read back by a CSV parser.
import test from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { parse } from 'csv-parse/sync';
import { navigate, openApp, root, useProgram } from './harness.mjs';
import { question, quiet, record, useRecord } from './assessment-fixtures.mjs';

const program = useProgram(test);
const shots = path.join(root, 'test-results');
mkdirSync(shots, { recursive: true });

const singles = Array.from({ length: 9 }, (_, i) => `s${i + 1}`);
const bank = () => record({
  mcqs: {
    Mathematics: [
      question('v1', { question: 'Half of <b>8</b>?', answers: { a: '4', b: '2', c: '8', d: '16' } }),
      question('v2'), question('v3'),
      ...singles.map((id) => question(id)),
    ],
    'Mathématiques': [question('f1', { subject: ['93', 'Mathématiques'] })],
  },
});

// A test filed at `minute` past a fixed hour of 2 March 2026 (local time).
function score(order, minute, subject, percentage, time, wrong, topic = 'Topic') {
  return {
    _numerical_order: order, _date: new Date(2026, 2, 2, 9, minute).getTime(), subject, topic,
    report: { correct: [], class: '9', wrong: wrong.map((id) => (typeof id === 'string' ? { qn_id: id, u_ans: 'b' } : { qn_id: id.blank })),
      percentage, time, _numerical_order: order, qns: [] },
  };
}

// Mathematics: 50, 80, 65 (average 65, best 80, last 65); Mathématiques: 100 once. Missed:
// gone x4 (deleted, left out), v2 x3, v3 x2 and v1 x2 (v3 missed first), then the nine
// singles once each: only the first seven of them make the ten.
const history = () => [
  score(1, 0, 'Mathematics', '50.00', '0  :  1  :  10', ['v2', 'v3', 'gone', 'gone', ...singles.slice(0, 4)]),
  score(2, 5, 'Mathematics', '80.00', '0 : 14 : 30', ['v2', 'v1', 'gone', ...singles.slice(4)]),
  score(3, 10, 'Mathématiques', '100.00', '1 : 0 : 0', []),
  score(4, 20, 'Mathematics', '65.00', '0  :  0  :  20', ['v2', { blank: 'v1' }, 'v3', 'gone']),
];

// The profile score entry the marking files with a test.
const entry = (s, who) => ({ name: who, score: { percentage: s.report.percentage, subject: s.subject, topic: s.topic, date: s._date, class: '9', id: s._numerical_order, score: s } });

async function openReport(page) {
  await navigate(page, '/results/', 'results-page');
  await quiet(page);
  await page.click('.results-page .report-open');
  await page.waitForSelector('.page-current.report-page.report-ready');
  await quiet(page);
}

const shown = (page) => page.evaluate(() => {
  const text = (selector) => document.querySelector(`.report-page ${selector}`).textContent;
  return {
    name: text('.report-name'), class: text('.report-class'), school: text('.report-school'), period: text('.report-period'),
    empty: text('.report-empty'),
    subjects: [...document.querySelectorAll('.report-page .report-subject')].map((card) => [
      card.querySelector('.report-subject-name').textContent,
      ...[...card.querySelectorAll('.report-figure-value')].map((v) => v.textContent),
      Boolean(card.querySelector('canvas').$chartjs),
    ]),
    missed: [...document.querySelectorAll('.report-page .report-most-missed .report-question')].map((item) => [
      item.querySelector('.report-question-text').textContent, item.querySelector('.report-question-answer').textContent,
      item.querySelector('.report-question-count').textContent]),
    due: [...document.querySelectorAll('.report-page .report-due .report-question-text')].map((el) => el.textContent),
    disabled: [...document.querySelectorAll('.report-page .report-actions button')].map((b) => [b.textContent, b.disabled]),
  };
});

test('the report of the class: figures per subject, the ten most missed with ties, the mistakes still due', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  await useRecord(page, bank(), {
    uscore_status_9: history(),
    practice_mistakes_9_class: [
      { subject: 'Mathematics', qn_id: 'v2', missed: 3, first_missed: 1, last_missed: 2, right_days: [] },
      { subject: 'Mathematics', qn_id: 'gone', missed: 4, first_missed: 1, last_missed: 1, right_days: [] },
      { subject: 'Mathematics', qn_id: 'v1', missed: 2, first_missed: 1, last_missed: 1, right_days: [] },
    ],
  });
  await openReport(page);
  const seen = await shown(page);
  assert.deepEqual({ ...seen, missed: undefined }, {
    name: 'Name: Class 9', class: 'Class: 9', school: 'School: GPS Molyko', period: 'Period: 02/03/2026 to 02/03/2026', empty: '',
    subjects: [
      ['Mathematics', '3', '65.00 %', '80.00 %', '65.00 %', '16 min 0 s', true],
      ['Mathématiques', '1', '100.00 %', '100.00 %', '100.00 %', '1 h 0 min', true],
    ],
    missed: undefined,
    due: ['Half of 8?', 'Question v2?'],
    disabled: [['Print', false], ['Export (CSV)', false]],
  });
  assert.deepEqual(seen.missed.slice(0, 4), [
    ['Question v2?', 'Right answer: right v2', 'Missed 3 times'],
    ['Question v3?', 'Right answer: right v3', 'Missed 2 times'],
    ['Half of 8?', 'Right answer: 4', 'Missed 2 times'],
    ['Question s1?', 'Right answer: right s1', 'Missed once'],
  ]);
  assert.deepEqual(seen.missed.slice(3).map((m) => m[0]), singles.slice(0, 7).map((id) => `Question ${id}?`));
  // The maker's markup in a question stays markup.
  assert.equal(await page.locator('.report-page .report-most-missed b', { hasText: '8' }).count(), 1);
  await page.screenshot({ path: path.join(shots, 'report-en.png'), fullPage: true });

  // Printed: no navbar, adverts or buttons; the sheet itself is there.
  await page.emulateMedia({ media: 'print' });
  const printed = await page.evaluate(() => ['.navbar', '.swiper-container', '.report-actions', '.report-sheet']
    .map((selector) => getComputedStyle(document.querySelector(`.report-page ${selector}`)).display));
  assert.deepEqual(printed, ['none', 'none', 'none', 'block']);
  await page.emulateMedia({ media: 'screen' });
  assert.deepEqual(errors, []);
  await context.close();
});

test('a profile\'s report, in French, shows the name it was typed with as text', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server, { locale: 'fr-FR' });
  const name = '<img src=x onerror="window.hacked=1"><b>Ama</b> & Co';
  const profile = { id: 1, name, class: '9' };
  const [first, second, third] = history();
  await useRecord(page, bank(), {
    uscore_status_9: [first, second, third],
    psuedo_users: [profile, { id: 2, name: 'Binta', class: '9' }],
    psuedo_user: profile,
    // Only the tests filed under this profile count.
    psuedo: [entry(first, name), entry(second, 'Binta'), entry(third, name)],
  });
  await openReport(page);
  const seen = await shown(page);
  assert.equal(seen.name, `Nom : ${name}`);
  assert.equal(await page.locator('.report-page .report-name img, .report-page .report-name b').count(), 0);
  assert.equal(await page.evaluate(() => window.hacked), undefined);
  assert.deepEqual(seen.subjects.map((s) => s.slice(0, 2)), [['Mathematics', '1'], ['Mathématiques', '1']]);
  assert.equal(seen.missed[0][2], 'Manquée une fois');
  assert.deepEqual(seen.due, []);
  assert.equal(await page.textContent('.report-page .report-due .report-none'), 'Aucune : bravo !');
  assert.deepEqual(seen.disabled, [['Imprimer', false], ['Exporter (CSV)', false]]);
  await page.screenshot({ path: path.join(shots, 'report-fr.png'), fullPage: true });
  assert.deepEqual(errors, []);
  await context.close();
});

test('with no tests the report says so in one line and both buttons are disabled', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  await useRecord(page, bank());
  await navigate(page, '/report/', 'report-page');
  await page.waitForSelector('.report-page.report-ready');
  const seen = await shown(page);
  assert.equal(seen.empty, 'No tests taken yet.');
  assert.deepEqual(seen.subjects, []);
  assert.deepEqual(seen.disabled, [['Print', true], ['Export (CSV)', true]]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the marksheet CSV reads back field by field, with its byte-order mark, and downloads in a browser', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  const topic = 'Fractions, "halves"\nand quarters';
  const tests = [
    score(1, 0, 'Mathématiques', '50.00', '0  :  1  :  10', ['v2', { blank: 'v3' }], topic),
    score(2, 5, 'Mathematics', '80.00', '0 : 14 : 30', ['v1'], 'Term Test'),
    score(3, 7, 'Mathematics', '100.00', '0  :  0  :  9', [], 'My mistakes'),
    score(4, 9, 'Mathematics', '25.00', '0 : 59 : 60', ['v1', 'v2', 'v3'], '=1+2'),
  ];
  tests[0].report.correct = ['v1', 's1'];
  await useRecord(page, bank(), {
    uscore_status_9: tests,
    u_school_mock_9: [tests[1]],
    psuedo: [entry(tests[0], '=HYPERLINK("http://x")'), entry(tests[1], '@Ama'), entry(tests[2], 'Zoë'), entry(tests[3], '+-Binta')],
  });
  const text = await page.evaluate(() => marksheet_csv());
  assert.equal(text.charCodeAt(0), 0xfeff);
  assert.ok(text.endsWith('\r\n'));
  const rows = parse(text, { bom: true });
  assert.deepEqual(rows, [
    ['Date and time', 'Subject', 'Topic', 'Test kind', 'Percentage', 'Right', 'Wrong', 'Blank', 'Time taken', 'Profile'],
    ['2026-03-02T09:00:00', 'Mathématiques', topic, 'Topic test', '50.00', '2', '1', '1', '0:01:10', '\'=HYPERLINK("http://x")'],
    ['2026-03-02T09:05:00', 'Mathematics', 'Term Test', 'School mock', '80.00', '0', '1', '0', '0:14:30', '\'@Ama'],
    ['2026-03-02T09:07:00', 'Mathematics', 'My mistakes', 'Practice', '100.00', '0', '0', '0', '0:00:09', 'Zoë'],
    ['2026-03-02T09:09:00', 'Mathematics', '\'=1+2', 'Timed test', '25.00', '0', '3', '0', '1:00:00', '\'+-Binta'],
  ]);

  await openReport(page);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('.report-page .report-export')]);
  const today = await page.evaluate(() => _local_day(Date.now()));
  assert.equal(download.suggestedFilename(), `zelu-marksheet-9-${today}.csv`);
  assert.equal(readFileSync(await download.path(), 'utf8'), text);
  assert.deepEqual(errors, []);
  await context.close();
});
