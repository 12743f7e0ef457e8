// Practise my mistakes: which mistakes are due after which history, the chooser's row with
// the number due, and a practice test taken through the real views over two days.
import test from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { goBack, navigate, openApp, readStore, root, seedStore, settled, useProgram } from './harness.mjs';
import { answer, lastScore, markNow, openChooser, question, quiet, record, startTest, useRecord } from './assessment-fixtures.mjs';

const program = useProgram(test);
const shots = path.join(root, 'test-results');
mkdirSync(shots, { recursive: true });
const DAY = 24 * 3600 * 1000;

const fractions = [{ id: '1', name: 'Fractions: halves' }];
const bank = () => record({
  mcqs: {
    Mathematics: [
      question('m1', { topic_arr: fractions }),
      question('m2', { topic_arr: fractions, category: 'Mixed' }),
      question('m3', { topic_arr: fractions }),
      question('m4', { topic_arr: fractions }),
      question('m5', { category: 'Mixed' }),
    ],
    English: [question('e1', { subject: ['92', 'English'] })],
  },
});

test('the due mistakes after each history, oldest first, by profile, without deleted questions', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  // Each event: [day, 'test' or 'practice', right ids, wrong ids, subject]; `due`: [day, ids].
  const cases = [
    { name: 'wrong once', events: [[0, 'test', [], ['m1']]], due: [[0, ['m1']], [9, ['m1']]] },
    { name: 'right once the same day waits a day', events: [[0, 'test', [], ['m1']], [0, 'practice', ['m1'], []]], due: [[0, []], [1, ['m1']]] },
    { name: 'right twice the same day is one day', events: [[0, 'test', [], ['m1']], [1, 'practice', ['m1'], []], [1, 'practice', ['m1'], []]], due: [[1, []], [2, ['m1']]] },
    { name: 'right on two days puts it away', events: [[0, 'test', [], ['m1']], [0, 'practice', ['m1'], []], [3, 'practice', ['m1'], []]], due: [[3, []], [4, []]] },
    { name: 'wrong again after one right starts again', events: [[0, 'test', [], ['m1']], [1, 'practice', ['m1'], []], [2, 'test', [], ['m1']], [3, 'practice', ['m1'], []]], due: [[2, ['m1']], [3, []], [4, ['m1']]] },
    { name: 'right in an ordinary test does not count', events: [[0, 'test', [], ['m1']], [1, 'test', ['m1'], []]], due: [[1, ['m1']]] },
    { name: 'oldest first, by the last wrong answer', events: [[0, 'test', [], ['m2']], [1, 'test', [], ['m1', 'm3']], [2, 'test', [], ['m2']]], due: [[2, ['m1', 'm3', 'm2']]] },
    { name: 'a deleted question is dropped', events: [[0, 'test', [], ['gone', 'm4']]], due: [[0, ['m4']]] },
    { name: 'another subject is not due here', events: [[0, 'test', [], ['e1'], 'English']], due: [[0, []]] },
  ];
  const seen = await page.evaluate(({ cases, bankQuestions, DAY }) => {
    const start = new Date(2026, 2, 2, 10, 0).getTime();
    const exists = (subject, id) => subject === 'Mathematics' && bankQuestions.includes(id);
    return cases.map((c) => {
      // Each check sees the events of its day and before.
      return c.due.map(([day]) => {
        let list = null;
        c.events.forEach(([event_day, kind, right, wrong, subject], i) => {
          if (event_day > day) return;
          const score = { _date: start + event_day * DAY + i * 60000, subject: subject || 'Mathematics',
            report: { correct: right, wrong: wrong.map((id) => ({ qn_id: id, u_ans: 'b' })) } };
          list = _practice_update(list, score, kind === 'practice');
        });
        return _practice_due_entries(list, start + day * DAY + 3600000, exists).map((e) => e.qn_id);
      });
    });
  }, { cases, bankQuestions: ['m1', 'm2', 'm3', 'm4', 'm5'], DAY });
  cases.forEach((c, i) => assert.deepEqual(seen[i], c.due.map(([, ids]) => ids), c.name));

  // Two profiles and the class keep their mistakes apart, under keys of their own.
  await useRecord(page, bank());
  const profiles = [{ id: 1, name: 'Ama', class: '9' }, { id: 2, name: 'Binta', class: '9' }];
  await seedStore(page, { psuedo_users: profiles, psuedo_user: profiles[0] });
  const dueFor = async (chosen) => {
    await seedStore(page, { psuedo_user: chosen });
    return page.evaluate(() => practice_due('Mathematics'));
  };
  await page.evaluate(() => _practice_after_marking('9', { _date: Date.now() - 1000, subject: 'Mathematics', report: { correct: [], wrong: [{ qn_id: 'm2' }] } }, false));
  await seedStore(page, { psuedo_user: profiles[1] });
  await page.evaluate(() => _practice_after_marking('9', { _date: Date.now() - 1000, subject: 'Mathematics', report: { correct: [], wrong: [{ qn_id: 'm3' }, { qn_id: 'm5' }] } }, false));
  assert.deepEqual(await dueFor(profiles[0]), ['m2']);
  assert.deepEqual(await dueFor(profiles[1]), ['m3', 'm5']);
  assert.deepEqual(await dueFor(null), []);
  const stored = await readStore(page, 'practice_mistakes_9_profile_1', 'practice_mistakes_9_profile_2', 'practice_mistakes_9_class');
  assert.deepEqual(stored.practice_mistakes_9_profile_1.map((e) => [e.subject, e.qn_id, e.missed, e.right_days]), [['Mathematics', 'm2', 1, []]]);
  assert.equal(stored.practice_mistakes_9_class, null);
  assert.deepEqual(errors, []);
  await context.close();
});

// Takes the topic test "Fractions" in bank order, ticking `letters` (null leaves a question blank).
async function takeTopic(page, letters) {
  await openChooser(page);
  await page.uncheck('.popup-zelu #mcq-shuffle');
  await startTest(page, '.popup-zelu .subj-topics');
  for (const [i, letter] of letters.entries()) if (letter) await answer(page, i, letter);
  await markNow(page);
  await page.click('.popup-zelu-results #psuedo-btn');
  await quiet(page);
  await goBack(page);
}

// Opens the chooser and reads its practice row (null without one).
async function practiseRow(page) {
  await openChooser(page);
  return page.evaluate(() => {
    const row = document.querySelector('.popup-zelu #practise-mistakes');
    if (!row) return null;
    const first = document.querySelector('.popup-zelu .popup-card .chooser-row');
    return { label: row.querySelector('.practise-label').textContent, count: row.querySelector('.practise-count').textContent, first: first === row };
  });
}

// Waits until the verdict popup has finished sliding in.
async function verdictShown(page) {
  await quiet(page);
  await page.waitForFunction(() => document.querySelector('.popup-zelu-results.modal-in').getBoundingClientRect().top <= 0 &&
    !document.querySelector('.popup-zelu-results.modal-in-transition, .popup-zelu-results.modal-transitioning'));
}

// Closes the open chooser and leaves the test view (the test reads the chooser without
// picking a row, which a learner cannot do).
async function leaveChooser(page) {
  await page.evaluate(() => app.popup.close('.popup-zelu.modal-in', false));
  await quiet(page);
  await goBack(page);
}

// The practice test's questions in the order asked, by their right answer's text.
const askedIds = (page) => page.$$eval('.evaluation-page .question-container', (blocks) => blocks.map((block) =>
  block.querySelector('input[value="a"]').parentElement.textContent.replace('right ', '')));

test('a learner misses questions in two tests, practises them, and sees the count go down the next day', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server, { clock: true });
  await useRecord(page, bank());
  // Fractions: m1 right, m2 wrong, m3 blank, m4 right; then Mixed: m2 and m5 wrong.
  await takeTopic(page, ['a', 'b', null, 'a']);
  await openChooser(page);
  await startTest(page, '.popup-zelu .category-topics:text-is("Mixed")');
  await answer(page, 0, 'c');
  await answer(page, 1, 'b');
  await markNow(page);
  await page.click('.popup-zelu-results #psuedo-btn');
  await quiet(page);
  await goBack(page);
  await lastScore(page, 2);
  assert.deepEqual(await page.evaluate(() => practice_due('Mathematics')), ['m3', 'm2', 'm5']);

  assert.deepEqual(await practiseRow(page), { label: 'Practise my mistakes', count: '3', first: true });
  await page.screenshot({ path: path.join(shots, 'practice-chooser-en.png') });
  await startTest(page, '.popup-zelu #practise-mistakes');
  assert.deepEqual(await askedIds(page), ['m3', 'm2', 'm5']);
  assert.equal(await page.textContent('.evaluation-page .navbar .subject-title'), 'My mistakes');
  await answer(page, 0, 'a');
  await answer(page, 1, 'a');
  await answer(page, 2, 'd');
  await markNow(page);
  await verdictShown(page);
  await page.screenshot({ path: path.join(shots, 'practice-verdict-en.png') });
  assert.equal(await page.textContent('.popup-zelu-results .verdict-heading'), 'Good!');
  const practice = await lastScore(page, 3);
  // Filed like a topic test: the topic label, a count-up time, every question listed.
  assert.equal(practice.topic, 'My mistakes');
  assert.equal(practice.subject, 'Mathematics');
  assert.match(practice.report.time, /^0 {2}: {2}0 {2}: {2}\d+$/);
  assert.deepEqual(practice.report.qns, ['m3', 'm2', 'm5']);
  assert.deepEqual(practice.report.correct, ['m3', 'm2']);
  assert.equal(practice.report.percentage, '66.67');
  await page.click('.popup-zelu-results #psuedo-btn');
  await quiet(page);
  await goBack(page);
  // Right once today: m3 and m2 wait for tomorrow; m5, wrong again, is still due.
  assert.equal((await practiseRow(page)).count, '1');
  await leaveChooser(page);

  // The next day everything practised yesterday is back, oldest first.
  await page.clock.setSystemTime(await page.evaluate((day) => Date.now() + day, DAY));
  assert.deepEqual(await page.evaluate(() => practice_due('Mathematics')), ['m3', 'm2', 'm5']);
  assert.equal((await practiseRow(page)).count, '3');
  await startTest(page, '.popup-zelu #practise-mistakes');
  for (let i = 0; i < 3; i++) await answer(page, i, 'a');
  await markNow(page);
  await page.click('.popup-zelu-results #psuedo-btn');
  await quiet(page);
  await goBack(page);
  await lastScore(page, 4);
  // m3 and m2: right on two days, put away. m5: right once, due again the day after.
  assert.equal(await practiseRow(page), null);
  await leaveChooser(page);
  await page.clock.setSystemTime(await page.evaluate((day) => Date.now() + day, DAY));
  assert.deepEqual(await page.evaluate(() => practice_due('Mathematics')), ['m5']);

  // The practice tests are on the marksheet and open in the answer review like any test.
  await navigate(page, '/results/', 'results-page');
  await quiet(page);
  const topics = await page.$$eval('.results-page #userMarkTable tbody td.topic', (tds) => tds.map((td) => td.textContent));
  assert.deepEqual(topics, ['Fractions: halves', 'Mixed', 'My mistakes', 'My mistakes']);
  await page.click('.results-page #userMarkTable tbody tr:nth-child(3) td.data-signature');
  await page.waitForSelector('#popup-results.modal-in');
  assert.equal(await page.$$eval('#popup-results #past-qns .question-container', (blocks) => blocks.length), 3);
  assert.equal(await page.textContent('#popup-results .topic'), 'MY MISTAKES');
  assert.deepEqual(errors, []);
  await context.close();
});

test('in French the row and the topic are "Réviser mes erreurs" and "Mes erreurs"', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server, { locale: 'fr-FR' });
  const yesterday = await page.evaluate((day) => Date.now() - day, DAY);
  await useRecord(page, bank(), {
    practice_mistakes_9_class: [
      { subject: 'Mathematics', qn_id: 'm4', missed: 2, first_missed: yesterday, last_missed: yesterday, right_days: [] },
      { subject: 'Mathematics', qn_id: 'deleted', missed: 1, first_missed: yesterday, last_missed: yesterday, right_days: [] },
      { subject: 'Mathematics', qn_id: 'm1', missed: 1, first_missed: yesterday, last_missed: yesterday + 1, right_days: [] },
    ],
  });
  assert.deepEqual(await practiseRow(page), { label: 'Réviser mes erreurs', count: '2', first: true });
  await page.screenshot({ path: path.join(shots, 'practice-chooser-fr.png') });
  await startTest(page, '.popup-zelu #practise-mistakes');
  assert.deepEqual(await askedIds(page), ['m4', 'm1']);
  await answer(page, 0, 'a');
  await answer(page, 1, 'a');
  await markNow(page);
  await verdictShown(page);
  await page.screenshot({ path: path.join(shots, 'practice-verdict-fr.png') });
  assert.equal((await lastScore(page, 1)).topic, 'Mes erreurs');
  await settled(page);
  assert.deepEqual(errors, []);
  await context.close();
});
