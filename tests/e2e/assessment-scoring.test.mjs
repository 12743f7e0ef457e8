// Marking: percentages, grades, gauge and sounds; the score record as filed; order numbers and
// the test counter; the mock score lists; profile score entries; the uploads being started.
import test from 'node:test';
import assert from 'node:assert/strict';
import { goBack, openApp, readStore, settled, useProgram } from './harness.mjs';
import { answer, lastScore, markNow, openChooser, question, quiet, record, startTest, storeUntil, useRecord } from './assessment-fixtures.mjs';

const program = useProgram(test);

const PAST = '2020-01-01 08:00:00';
const SIZES = [3, 8, 10, 32];
const set = (size) => Array.from({ length: size }, (_, i) => question(`s${size}-${i}`, { category: `Set ${size}` }));

function scoringRecord() {
  return record({
    mcqs: { Mathematics: SIZES.flatMap(set) },
    user: {
      country_exams: [{ id: '1', subject: '91', name: 'National Mock', start_date: PAST, mcqs: '["s3-0","s3-1"]' }],
      school_exams: [{ id: '11', subject: '91', name: 'Term Test', start_date: PAST, mcqs: '["s3-0","s3-1","s3-2"]' }],
      teacher_exams: [{ id: '21', subject: '91', name: 'Tr Exam', start_date: PAST, mcqs: '["s8-0"]', tutor_id: 'T42' }],
    },
  });
}

// Records which verdict sound plays and which uploads start.
function watch(context) {
  return context.addInitScript(() => {
    window.played = [];
    HTMLMediaElement.prototype.play = function () {
      window.played.push(this.id);
      return Promise.resolve();
    };
  });
}

async function spyOnUploads(page) {
  await page.evaluate(() => {
    window.uploads = [];
    window.sync_scores = () => window.uploads.push('scores');
    window.sync_mock_scores = (category) => window.uploads.push(category);
  });
}

// Takes the category test "Set <size>" answering the first `right` questions with "a", the
// next `wrong` with "b" and leaving the rest.
async function takeSet(page, size, right, wrong = size - right) {
  await openChooser(page);
  await startTest(page, `.popup-zelu .category-topics:text-is("Set ${size}")`);
  for (let i = 0; i < right + wrong; i++) await answer(page, i, i < right ? 'a' : 'b');
  await markNow(page);
}

async function verdict(page) {
  return page.evaluate(() => {
    const headingColour = (heading) => {
      const colour = getComputedStyle(heading).color;
      return colour === getComputedStyle(heading.parentElement).color ? 'inherit' : colour;
    };
    const popup = document.querySelector('.popup-zelu-results');
    const gauge = popup.querySelector('.gauge');
    const p = gauge.f7Gauge.params;
    return {
      title: popup.querySelector('.congratulations').textContent,
      heading: popup.querySelector('.verdict-heading').textContent,
      headingColour: headingColour(popup.querySelector('.verdict-heading')),
      message: popup.querySelector('.verdict-message').textContent,
      gauge: { value: p.value, size: p.size, borderWidth: p.borderWidth, borderColor: p.borderColor, valueText: p.valueText,
        valueFontSize: p.valueFontSize, valueTextColor: p.valueTextColor, labelText: p.labelText, type: p.type },
      drawn: gauge.querySelector('.gauge-value-text')?.textContent,
      button: popup.querySelector('#psuedo-btn').textContent,
      slogan: popup.querySelector('.slogan-text').textContent,
      sound: window.played.at(-1),
    };
  });
}

test('percentages, grades, gauge and sound by the grade table', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server, { beforeLoad: watch });
  await useRecord(page, scoringRecord());
  const cases = [
    { size: 3, right: 1, percentage: '33.33', grade: 'D', colour: '#f44336', heading: 'Not Good Enough!', headingColour: 'rgb(255, 0, 0)', message: 'Consider getting some help to improve.', sound: 'verdict-bad' },
    { size: 3, right: 2, percentage: '66.67', grade: 'C', colour: '#2196f3', heading: 'Good!', headingColour: 'inherit', message: 'But you can do better if you revise more!', sound: 'verdict-good' },
    { size: 10, right: 9, percentage: '90.00', grade: 'A', colour: '#4caf50', heading: 'Excellent!', headingColour: 'rgb(0, 128, 0)', message: 'You are a champion, keep-up.', sound: 'verdict-good' },
    { size: 10, right: 7, percentage: '70.00', grade: 'B', colour: '#4caf50', heading: 'Great!', headingColour: 'rgb(0, 128, 0)', message: 'You can do better.', sound: 'verdict-good' },
    // Grade C, but the good sound needs more than 50.
    { size: 10, right: 5, percentage: '50.00', grade: 'C', colour: '#2196f3', heading: 'Good!', headingColour: 'inherit', message: 'But you can do better if you revise more!', sound: 'verdict-bad' },
    { size: 10, right: 3, percentage: '30.00', grade: 'D', colour: '#f44336', heading: 'Not Good Enough!', headingColour: 'rgb(255, 0, 0)', message: 'Consider getting some help to improve.', sound: 'verdict-bad' },
    { size: 8, right: 1, percentage: '12.50', grade: 'F', colour: '#f44336', heading: 'Not Good!', headingColour: 'rgb(255, 0, 0)', message: 'Consider getting some help to improve.', sound: 'verdict-bad' },
    // 3.125 exactly: half rounded up. Unanswered questions count as wrong.
    { size: 32, right: 1, wrong: 0, percentage: '3.13', grade: 'F', colour: '#f44336', heading: 'Not Good!', headingColour: 'rgb(255, 0, 0)', message: 'Consider getting some help to improve.', sound: 'verdict-bad' },
  ];
  for (const [i, c] of cases.entries()) {
    await takeSet(page, c.size, c.right, c.wrong);
    const seen = await verdict(page);
    assert.deepEqual({ ...seen, button: undefined, slogan: undefined }, {
      title: 'CONGRATULATIONS!', heading: c.heading, headingColour: c.headingColour, message: c.message,
      gauge: { value: Number(c.percentage) / 100, size: 250, borderWidth: 20, borderColor: c.colour, valueText: c.grade,
        valueFontSize: 41, valueTextColor: c.colour, labelText: `${c.percentage} %`, type: 'circle' },
      drawn: c.grade, button: undefined, slogan: undefined, sound: c.sound,
    }, `${c.right} of ${c.size}`);
    const score = await lastScore(page, i + 1);
    assert.equal(score.report.percentage, c.percentage);
    assert.equal(score.report.correct.length, c.right);
    assert.equal(score.report.wrong.length, c.size - c.right);
    await page.click('.popup-zelu-results #psuedo-btn');
    await page.waitForSelector('.popup-zelu-results.modal-in', { state: 'hidden' });
    await quiet(page);
    // After an ordinary test the learner stays on the marked test.
    assert.equal(await page.evaluate(() => document.querySelector('.page-current').dataset.name), 'evaluation-page');
    await goBack(page);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('the score record is filed exactly as the data model says, with order numbers and the test counter', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  await useRecord(page, scoringRecord());
  await spyOnUploads(page);
  const before = Date.now();
  await openChooser(page);
  await startTest(page, '.popup-zelu .category-topics:text-is("Set 3")');
  await answer(page, 0, 'a');
  await answer(page, 1, 'c');
  await markNow(page);
  const after = Date.now();
  const first = await lastScore(page, 1);
  assert.ok(first._date >= before && first._date <= after);
  assert.ok(first.report.date instanceof Date);
  assert.equal(first.report.date.getTime(), first._date);
  // A category test runs the countdown: the time is the time used, single blanks.
  assert.match(first.report.time, /^0 : 0 : \d+$/);
  assert.deepEqual({ ...first, _date: 0, report: { ...first.report, date: 0, time: '' } }, {
    _numerical_order: 1, _date: 0, subject: 'Mathematics', topic: 'Set 3',
    report: {
      correct: ['s3-0'], class: '9', wrong: [{ qn_id: 's3-1', u_ans: 'c' }, { qn_id: 's3-2', u_ans: undefined }],
      percentage: '33.33', date: 0, time: '', _numerical_order: 1, qns: ['s3-0', 's3-1', 's3-2'],
    },
  });
  // Right blocks green, wrong and unanswered red, every answer box open.
  const blocks = await page.$$eval('.evaluation-page .question-container', (els) => els.map((el) =>
    [getComputedStyle(el).backgroundColor, getComputedStyle(el.querySelector('.answer-display')).display]));
  assert.deepEqual(blocks, [['rgb(211, 243, 211)', 'block'], ['rgb(246, 208, 209)', 'block'], ['rgb(246, 208, 209)', 'block']]);
  await page.click('.popup-zelu-results #psuedo-btn');
  await quiet(page);
  await goBack(page);
  await takeSet(page, 8, 8);
  const second = await lastScore(page, 2);
  assert.equal(second._numerical_order, 2);
  assert.equal(second.report._numerical_order, 2);
  assert.deepEqual(await readStore(page, 'uquiz_count_9'), { uquiz_count_9: 2 });
  assert.deepEqual(await page.evaluate(() => window.uploads), ['scores', 'scores']);
  await context.close();
});

test('mock exams go into their own lists once per subject and topic, and the verdict button leads home', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  await useRecord(page, scoringRecord());
  await spyOnUploads(page);
  const takeExam = async (row) => {
    await openChooser(page);
    await startTest(page, `.popup-zelu ${row}`);
    await answer(page, 0, 'a');
    await markNow(page);
    await quiet(page);
    await page.click('.popup-zelu-results #psuedo-btn');
    await page.waitForSelector('.page-current[data-name="index-page"]');
    await settled(page);
    await quiet(page);
  };
  await takeExam('.school-mock-exam');
  await takeExam('.school-mock-exam');
  await takeExam('.country-mock-exam');
  await takeExam('.teacher-mock-exam');
  await lastScore(page, 4);
  const stored = await readStore(page, 'uscore_status_9', 'u_school_mock_9', 'u_country_mock_9', 'u_teacher_mock_9', 'uquiz_count_9');
  assert.deepEqual(stored.uscore_status_9.map((s) => [s._numerical_order, s.topic, s.tutor_id]), [
    [1, 'Term Test', undefined], [2, 'Term Test', undefined], [3, 'National Mock', undefined], [4, 'Tr Exam', 'T42'],
  ]);
  // The retaken school exam is not filed twice in the school list, and starts no second upload.
  assert.deepEqual(stored.u_school_mock_9.map((s) => s._numerical_order), [1]);
  assert.deepEqual(stored.u_country_mock_9.map((s) => s._numerical_order), [3]);
  assert.deepEqual(stored.u_teacher_mock_9.map((s) => [s._numerical_order, s.tutor_id]), [[4, 'T42']]);
  assert.equal(stored.uquiz_count_9, 4);
  const uploads = await page.evaluate(() => window.uploads);
  assert.deepEqual(uploads.filter((u) => u !== 'scores'), ['school-mock', 'country-mock', 'teacher-mock']);
  assert.equal(uploads.filter((u) => u === 'scores').length, 4);
  await context.close();
});

test('profile score entries go under the chosen learner profile, or "Anonymous"', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  const profiles = [{ id: 1, name: 'Ama', class: '9' }, { id: 2, name: 'Binta', class: '9' }];
  const cases = [
    { entries: {}, name: 'Anonymous' },
    { entries: { psuedo_users: profiles, psuedo_user: profiles[1] }, name: 'Binta' },
    // The chosen profile is no longer in the list.
    { entries: { psuedo_users: profiles, psuedo_user: { id: 3, name: 'Gone', class: '9' } }, name: 'Anonymous' },
  ];
  for (const [i, c] of cases.entries()) {
    await useRecord(page, scoringRecord(), c.entries);
    await takeSet(page, 3, 2);
    const score = await lastScore(page, i + 1);
    const entry = (await storeUntil(page, 'psuedo', (list) => list?.length === i + 1)).at(-1);
    assert.deepEqual(entry, {
      name: c.name,
      score: { percentage: '66.67', subject: 'Mathematics', topic: 'Set 3', date: score._date, class: '9', id: i + 1, score },
    });
    await page.click('.popup-zelu-results #psuedo-btn');
    await quiet(page);
    await goBack(page);
  }
  await context.close();
});

test('the verdict popup and the marked test in French', async () => {
  const { page, context } = await openApp(program.browser, program.server, { locale: 'fr-FR', beforeLoad: watch });
  await useRecord(page, scoringRecord());
  await openChooser(page);
  await startTest(page, '.popup-zelu .category-topics:text-is("Set 10")');
  assert.equal(await page.textContent('.evaluation-page #submit'), 'Coriger Maintenant');
  for (let i = 0; i < 10; i++) await answer(page, i, 'a');
  await markNow(page);
  const seen = await verdict(page);
  assert.equal(seen.title, 'FELICITATION!');
  assert.equal(seen.heading, 'Excellent!');
  assert.equal(seen.message, 'Vous êtes un champion, continuez ainssi');
  assert.equal(seen.button, 'VOIR VOS RESULTATS');
  assert.equal(seen.slogan, 'éducation sans frontiers');
  assert.equal(seen.gauge.labelText, '100.00 %');
  assert.equal(await page.textContent('.evaluation-page .see-stats'), 'Voir Mes Resultats');
  assert.match(await page.textContent('.evaluation-page .question-reporter'), /^Un souci\? Signaler :/);
  assert.match(await page.textContent('.evaluation-page .answer-display'), /^Réponse: right s10-0$/);
  await context.close();
});
