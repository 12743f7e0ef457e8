// Choosing a test: the subject list, the chooser's sections, topic search, the selection rule
// of every kind of row, the shuffle, and subjects or exams without questions.
import test from 'node:test';
import assert from 'node:assert/strict';
import { goBack, navigate, openApp, readStore, settled, useProgram } from './harness.mjs';
import { openChooser, question, quiet, record, spyOnRuns, useRecord } from './assessment-fixtures.mjs';

const program = useProgram(test);

const PAST = '2020-01-01 08:00:00';

// "YYYY-MM-DD hh:mm:ss" in local time, `minutes` from now.
function localStamp(minutes) {
  const d = new Date(Date.now() + minutes * 60000);
  const two = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())} ${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`;
}

const counting = Array.from({ length: 12 }, (_, i) => question(`c${i + 1}`, { topic_arr: [{ id: '9', name: 'Counting: Big numbers' }] }));

function mathsBank() {
  return [
    question('m1', { topic_arr: [{ id: '1', name: 'Fractions: Adding fractions' }], category: 'Past Paper 2025', img: '9001.jpg' }),
    question('m2', { topic_arr: [{ id: '1', name: 'Fractions: Adding fractions' }, { id: '1', name: 'Fractions: Adding fractions' }] }),
    question('m3', { topic_arr: [{ id: '2', name: 'Shapes: Angles: Right angles' }], mock_category: 'P.9 Term Mock' }),
    question('m4', { topic_arr: [{ id: '3', name: 'Money (coins). Change' }], mock_category: 'P.5 Other class' }),
    question('m5', { topic_arr: [{ id: '4', name: 'Numbers' }], category: 'Comprehension (A)' }),
    question('m6', { topic_arr: [{ id: '5', name: 'measures: Mass' }], category: 'apples' }),
    ...counting,
  ];
}

function mathsRecord(user = {}) {
  return record({
    mcqs: { Mathematics: mathsBank() },
    user: {
      country_exams: [
        { id: '1', subject: '91', name: 'National Mock', start_date: PAST, mcqs: '["m3","m1"]' },
        { id: 2, subject: 91, name: 'Loose Mock', start_date: PAST, mcqs: '["m5"]' },
        { id: '3', subject: '91', name: 'Next Minute Mock', start_date: localStamp(1), mcqs: '["m1"]' },
        { id: '4', subject: '92', name: 'English Mock', start_date: PAST, mcqs: '["e1"]' },
        { id: '5', subject: '91', name: 'Undated Mock', start_date: 'soon', mcqs: '["m1"]' },
        { id: '6', subject: '91', name: 'Empty Mock', start_date: PAST, mcqs: '["x404"]' },
      ],
      school_exams: [{ id: '11', subject: '91', name: 'Future Test', start_date: localStamp(1), mcqs: '["m1"]' }],
      teacher_exams: [{ id: '21', subject: '91', name: 'Tr Exam', start_date: PAST, mcqs: '["m5","m2"]', tutor_id: 'T42' }],
      teacher: [{ name: 'Mr Tanyi' }],
      ...user,
    },
  });
}

async function sectionTexts(page) {
  return page.evaluate(() => {
    const popup = document.querySelector('.popup-zelu');
    const rows = (selector) => [...popup.querySelectorAll(selector)].map((el) => el.textContent);
    const section = (id) => {
      const el = popup.querySelector(id);
      return { shown: getComputedStyle(el).display !== 'none', heading: el.querySelector('.assessment-title')?.textContent ?? null };
    };
    return {
      title: popup.querySelector('.subject-title').textContent,
      shuffleTicked: popup.querySelector('#mcq-shuffle').checked,
      country: { ...section('#mcq-country-mock'), rows: rows('.country-mock-exam') },
      school: { ...section('#mcq-school-mock'), rows: rows('.school-mock-exam') },
      teacher: { ...section('#mcq-teacher-mock'), rows: rows('.teacher-mock-exam') },
      personal: { ...section('#mcq-mock-category-list'), rows: rows('.mock-category-topics') },
      mockMode: rows('#mcq-exam-mode-list .mock-exams'),
      categories: { ...section('#mcq-category-list'), rows: rows('.category-topics') },
      topics: {
        heading: popup.querySelector('#mcq-topic-list .assessment-title').textContent,
        placeholder: popup.querySelector('#mcq-topic-list input.search').placeholder,
        rows: [...popup.querySelectorAll('.subj-topics')].map((el) => ({
          full: el.getAttribute('data-subject'),
          title: el.querySelector('.topic-module').textContent,
          subtitle: el.querySelector('.topic-lesson')?.textContent ?? null,
        })),
      },
    };
  });
}

test('the subject list is in character-code order, with three-letter badges linking to the test view', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  const bank = { apple: [question('a1')], Zebra: [question('z1')], 'Art History': [question('h1')], Art: [question('r1')] };
  await useRecord(page, record({ mcqs: bank }));
  await navigate(page, '/main-evaluation/', 'main-evaluation-page');
  await page.waitForSelector('#mcq-subject-list li');
  const list = await page.evaluate(() => ({
    title: document.querySelector('.main-evaluation-page .module-name').textContent,
    rows: [...document.querySelectorAll('#mcq-subject-list li')].map((li) => ({
      badge: li.querySelector('.el-box').innerText,
      name: li.querySelector('a').textContent,
      href: li.querySelector('a').getAttribute('href'),
      badgeColour: getComputedStyle(li.querySelector('.el-box')).backgroundColor,
      rowColour: getComputedStyle(li).backgroundColor,
      textColour: getComputedStyle(li.querySelector('a')).color,
    })),
  }));
  assert.equal(list.title, 'MY MCQ EVALUATIONS');
  assert.deepEqual(list.rows.map((r) => [r.badge, r.name, r.href]), [
    ['ART', 'Art', '/evaluation/Art/'],
    ['ART', 'Art History', '/evaluation/Art History/'],
    ['ZEB', 'Zebra', '/evaluation/Zebra/'],
    ['APP', 'apple', '/evaluation/apple/'],
  ]);
  assert.equal(list.rows[0].badgeColour, 'rgb(198, 25, 45)');
  assert.equal(list.rows[0].rowColour, 'rgba(28, 204, 5, 0.38)');
  assert.equal(list.rows[0].textColour, 'rgb(255, 255, 255)');
  // A row opens the test view of its subject.
  await quiet(page);
  await page.click('#mcq-subject-list a:text-is("Art History")');
  await page.waitForSelector('.page-current[data-name="evaluation-page"]');
  assert.equal(await page.evaluate(() => document.querySelector('.page-current').f7Page.route.params.index), 'Art History');
  assert.deepEqual(errors, []);
  await context.close();
});

test('without a question bank the subject list lists nothing and says the content did not load', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  const broken = record();
  delete broken.assets_temp.mcqs;
  await useRecord(page, broken);
  await navigate(page, '/main-evaluation/', 'main-evaluation-page');
  await page.waitForSelector('.dialog.modal-in');
  assert.match(await page.textContent('.dialog.modal-in'), /Your content did not load successfully!/);
  assert.equal(await page.locator('#mcq-subject-list li').count(), 0);
  await context.close();
});

test('the chooser offers the exams that have opened, personalised mocks, the mock mode, categories and topics', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  await useRecord(page, mathsRecord());
  await openChooser(page);
  const seen = await sectionTexts(page);
  assert.equal(seen.title, 'Mathematics');
  assert.equal(seen.shuffleTicked, true);
  // Subject ids compare loosely; exams not yet open, undated or of another subject are left out.
  assert.deepEqual(seen.country, {
    shown: true, heading: 'Cameroon Mock ',
    rows: [`National Mock:${PAST}`, `Loose Mock:${PAST}`, `Empty Mock:${PAST}`],
  });
  // The only school exam opens in a minute: the section is hidden.
  assert.equal(seen.school.shown, false);
  assert.deepEqual(seen.teacher, { shown: true, heading: 'Mr Tanyi Mock', rows: ['Tr Exam'] });
  // A personalised mock counts only when its third character is the question's class.
  assert.deepEqual(seen.personal, { shown: true, heading: 'Personalised Mock', rows: ['P.9 Term Mock'] });
  assert.deepEqual(seen.mockMode, ['Mock Mode : 4 MCQs']);
  assert.deepEqual(seen.categories, { shown: true, heading: 'Categories', rows: ['Comprehension (A)', 'Past Paper 2025', 'apples'] });
  assert.equal(seen.topics.heading, 'Topics & Lessons');
  assert.equal(seen.topics.placeholder, 'Search here');
  assert.deepEqual(seen.topics.rows, [
    { full: 'Counting: Big numbers', title: 'Counting', subtitle: ' Big numbers' },
    { full: 'Fractions: Adding fractions', title: 'Fractions', subtitle: ' Adding fractions' },
    { full: 'Money (coins). Change', title: 'Money (coins). Change', subtitle: null },
    { full: 'Numbers', title: 'Numbers', subtitle: null },
    { full: 'Shapes: Angles: Right angles', title: 'Shapes', subtitle: ' Angles' },
    { full: 'measures: Mass', title: 'measures', subtitle: ' Mass' },
  ]);
  // The chooser has no way to close it but its rows.
  assert.equal(await page.locator('.popup-zelu .popup-close').count(), 0);
  await page.mouse.click(5, 795);
  assert.equal(await page.locator('.popup-zelu.modal-in').count(), 1);
  assert.deepEqual(errors, []);
  await context.close();
});

test('exam headings fall back when the record names no country, school or teacher, and missing lists hide or empty their sections', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  const cases = [
    {
      user: { country_name: '', school: undefined, school_exams: [{ id: '9', subject: '91', name: 'S', start_date: PAST, mcqs: '[]' }], teacher: undefined },
      country: ' Country Mock ', school: 'School  Mock', teacher: 'Teacher Mock',
    },
    // No exam lists at all: country and school hidden, the teacher section stays but is empty.
    { user: { country_exams: undefined, school_exams: undefined, teacher_exams: undefined }, country: null, school: null, teacher: null },
  ];
  for (const c of cases) {
    await useRecord(page, mathsRecord(c.user));
    await openChooser(page);
    const seen = await sectionTexts(page);
    if (c.country === null) {
      assert.equal(seen.country.shown, false);
      assert.equal(seen.school.shown, false);
      assert.deepEqual(seen.teacher, { shown: true, heading: null, rows: [] });
    } else {
      assert.equal(seen.country.heading, c.country);
      assert.equal(seen.school.heading, c.school);
      assert.equal(seen.teacher.heading, c.teacher);
    }
    await page.click('.popup-zelu .mock-exams');
    await quiet(page);
    await goBack(page);
  }
  await context.close();
});

test('topic search filters literally, stays sorted and says "No Data" when nothing matches', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  await useRecord(page, mathsRecord());
  await openChooser(page);
  const search = page.locator('.popup-zelu #mcq-topic-list input.search');
  assert.equal(await page.evaluate(() => document.activeElement.matches('#mcq-topic-list input.search')), true);
  const shown = () => page.$$eval('.popup-zelu #mcq-topic-list li', (rows) => rows.map((r) => r.querySelector('a')?.getAttribute('data-subject') ?? r.textContent));
  const cases = [
    ['(', ['Money (coins). Change']],
    ['.', ['Money (coins). Change']],
    ['ANG', ['Money (coins). Change', 'Shapes: Angles: Right angles']],
    ['s: ', ['Fractions: Adding fractions', 'Shapes: Angles: Right angles', 'measures: Mass']],
    ['.*', ['No Data']],
    ['', ['Counting: Big numbers', 'Fractions: Adding fractions', 'Money (coins). Change', 'Numbers', 'Shapes: Angles: Right angles', 'measures: Mass']],
  ];
  for (const [typed, expected] of cases) {
    await search.fill('');
    await search.pressSequentially(typed);
    if (!typed) await search.press('Backspace');
    assert.deepEqual(await shown(), expected, `search "${typed}"`);
  }
  await context.close();
});

test('every kind of chooser row selects its questions, kind and topic label', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  await useRecord(page, mathsRecord());
  await spyOnRuns(page);
  // The shuffle box is unticked for these rows, so their order is the bank's.
  const cases = [
    { row: '.subj-topics[data-subject="Fractions: Adding fractions"]', ids: ['m1', 'm2', 'm2'], topic: 'Fractions: Adding fractions', category: null },
    { row: '.subj-topics[data-subject="Counting: Big numbers"]', ids: counting.slice(0, 10).map((q) => q.question_id), topic: 'Counting: Big numbers', category: null },
    { row: '.subj-topics[data-subject="Shapes: Angles: Right angles"]', ids: ['m3'], topic: 'Shapes: Angles: Right angles', category: null },
    { row: '.category-topics:text-is("Past Paper 2025")', ids: ['m1'], topic: 'Past Paper 2025', category: 'category' },
    { row: '.mock-category-topics', ids: ['m3'], topic: 'P.9 Term Mock', category: 'mock-category' },
    { row: '.country-mock-exam[data-exam="1"]', ids: ['m1', 'm3'], topic: 'National Mock', category: 'country-mock' },
    { row: '.country-mock-exam[data-exam="2"]', ids: ['m5'], topic: 'Loose Mock', category: 'country-mock' },
    { row: '.teacher-mock-exam', ids: ['m2', 'm5'], topic: 'Tr Exam', category: 'teacher-mock', tutor_id: 'T42' },
  ];
  for (const c of cases) {
    await openChooser(page);
    await page.uncheck('.popup-zelu #mcq-shuffle');
    await page.click(`.popup-zelu ${c.row}`);
    await page.waitForSelector('.evaluation-page #submit', { state: 'visible' });
    const run = await page.evaluate(() => window.runs.at(-1));
    assert.deepEqual(run, {
      ids: c.ids, subject: 'Mathematics', topic: c.topic, tutor: '91', category: c.category, tutor_id: c.tutor_id ?? null,
    }, c.row);
    assert.equal(await page.textContent('.evaluation-page .navbar .subject-title'), c.topic);
    assert.equal(await page.locator('.popup-zelu.modal-in').count(), 0);
    await quiet(page);
    await goBack(page);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('the shuffle box and the mock mode shuffle and cap their tests', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  await useRecord(page, mathsRecord());
  await spyOnRuns(page);
  const orders = new Set();
  for (let i = 0; i < 4; i++) {
    await openChooser(page);
    await page.click('.popup-zelu .mock-exams');
    await page.waitForSelector('.evaluation-page #submit', { state: 'visible' });
    const run = await page.evaluate(() => window.runs.at(-1));
    assert.equal(run.topic, 'Mock Mode : 4 MCQs');
    assert.equal(run.category, 'category');
    assert.equal(run.ids.length, 4);
    assert.equal(new Set(run.ids).size, 4);
    orders.add(run.ids.join());
    await quiet(page);
    await goBack(page);
  }
  // Four draws of 4 out of 18 questions in the same order would be a broken shuffle.
  assert.ok(orders.size > 1);
  // A ticked box shuffles a topic test before the first ten are kept.
  const firstTens = new Set();
  for (let i = 0; i < 3; i++) {
    await openChooser(page);
    await page.click('.popup-zelu .subj-topics[data-subject="Counting: Big numbers"]');
    await page.waitForSelector('.evaluation-page #submit', { state: 'visible' });
    const run = await page.evaluate(() => window.runs.at(-1));
    assert.equal(run.ids.length, 10);
    firstTens.add(run.ids.join());
    await quiet(page);
    await goBack(page);
  }
  assert.ok(firstTens.size > 1);
  // With fewer questions than `max`, the mock mode uses them all.
  await useRecord(page, record({ mcqs: { Mathematics: [question('q1'), question('q2')] }, user: { max: '50' } }));
  await openChooser(page);
  await page.click('.popup-zelu .mock-exams');
  await page.waitForSelector('.evaluation-page #submit', { state: 'visible' });
  assert.deepEqual((await page.evaluate(() => window.runs.at(-1))).ids.sort(), ['q1', 'q2']);
  assert.equal(await page.textContent('.evaluation-page .navbar .subject-title'), 'Mock Mode : 50 MCQs');
  await context.close();
});

test('shuffle is the Durstenfeld form of Fisher-Yates, in place; get_subject_details finds an entry by name', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  const result = await page.evaluate(() => {
    const random = Math.random;
    const out = {};
    // With r always 0 every step swaps position i-1 with 0.
    Math.random = () => 0;
    const list = ['a', 'b', 'c', 'd'];
    out.same = shuffle(list) === list;
    out.zero = list.join('');
    Math.random = () => 0.999999;
    out.top = shuffle(['a', 'b', 'c', 'd']).join('');
    Math.random = random;
    const counts = {};
    for (let i = 0; i < 6000; i++) {
      const key = shuffle(['a', 'b', 'c']).join('');
      counts[key] = (counts[key] || 0) + 1;
    }
    out.counts = counts;
    out.empty = shuffle([]).length;
    const subjects = [{ id: '1', name: 'English' }, { id: '2', name: 'Maths' }, { id: '3', name: 'Maths' }];
    out.details = [get_subject_details('Maths', subjects)?.id, get_subject_details('maths', subjects), get_subject_details('Maths', undefined)];
    return out;
  });
  assert.equal(result.same, true);
  assert.equal(result.zero, 'bcda');
  assert.equal(result.top, 'abcd');
  assert.equal(result.empty, 0);
  // Every order of three turns up about equally often.
  assert.equal(Object.keys(result.counts).length, 6);
  for (const count of Object.values(result.counts)) assert.ok(count > 850 && count < 1150, JSON.stringify(result.counts));
  assert.deepEqual(result.details, ['2', undefined, undefined]);
  await context.close();
});

test('a subject without questions and an exam that matches nothing never trap the learner and file nothing', async () => {
  const { page, context } = await openApp(program.browser, program.server, { locale: 'fr-FR' });
  await useRecord(page, mathsRecord());
  // English has a subject entry but no questions: no chooser, a message, and back.
  await navigate(page, '/main-evaluation/', 'main-evaluation-page');
  await navigate(page, '/evaluation/English/', 'evaluation-page');
  await page.waitForSelector('.dialog.modal-in');
  assert.match(await page.textContent('.dialog.modal-in'), /Pas de contenu!/);
  assert.match(await page.textContent('.dialog.modal-in'), /English/);
  assert.match(await page.textContent('.dialog.modal-in'), /Il n'y a pas encore de questions ici\./);
  assert.equal(await page.locator('.popup-zelu.modal-in').count(), 0);
  await page.click('.dialog.modal-in .dialog-button');
  await page.waitForSelector('.page-current[data-name="main-evaluation-page"]');
  await settled(page);
  // An exam whose questions are gone: the chooser closes, a message, and back.
  await quiet(page);
  await openChooser(page);
  await page.click('.popup-zelu .country-mock-exam[data-exam="6"]');
  await page.waitForSelector('.dialog.modal-in');
  assert.match(await page.textContent('.dialog.modal-in'), /Empty Mock/);
  await page.click('.dialog.modal-in .dialog-button');
  await page.waitForSelector('.page-current[data-name="main-evaluation-page"]');
  assert.deepEqual(await readStore(page, 'uscore_status_9', 'uquiz_count_9', 'u_country_mock_9', 'psuedo'),
    { uscore_status_9: null, uquiz_count_9: null, u_country_mock_9: null, psuedo: null });
  await context.close();
});

test('the chooser speaks French with a French web view', async () => {
  const { page, context } = await openApp(program.browser, program.server, { locale: 'fr-FR' });
  await useRecord(page, mathsRecord());
  await openChooser(page);
  const labels = await page.evaluate(() => ({
    choose: document.querySelector('.popup-zelu .choose_topic').textContent,
    shuffle: document.querySelector('.popup-zelu .shuffle-mcqs').textContent,
    personal: document.querySelector('.popup-zelu .self-test-mode').textContent,
    mode: document.querySelector('.popup-zelu .mock-exams').textContent,
    categories: document.querySelector('#mcq-category-list .assessment-title').textContent,
    topics: document.querySelector('#mcq-topic-list .assessment-title').textContent,
  }));
  assert.deepEqual(labels, {
    choose: 'CHOISISSEZ UN CHAPITRE', shuffle: 'BASCULER LES QCMs', personal: 'Evaluation Personnalisée',
    mode: 'Mode Concours : 4 MCQs', categories: 'Catégories', topics: 'Chapitres et leçons',
  });
  await context.close();
});
