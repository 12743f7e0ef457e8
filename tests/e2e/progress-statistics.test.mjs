// The statistics view: labels, the chart of subject averages and its three types, the verdict,
// the paged marksheet, the two messages for no statistics, and the way in after a test.
import test from 'node:test';
import assert from 'node:assert/strict';
import { navigate, openApp, useProgram } from './harness.mjs';
import { answer, lastScore, markNow, openChooser, question, quiet, record, startTest, useRecord } from './assessment-fixtures.mjs';

const program = useProgram(test);

const CAREERS = [{ id: '1', subject: 'English', career: 'Journalism', institution: 'ASMAC', edu_system: '1', country: null }];
const withCareers = (fields) => {
  const active = record(fields);
  active.assets_perm.careers = CAREERS;
  return active;
};

const scoreList = (entries, at = 1735772700000) => entries.map(([subject, percentage, topic = 't'], i) => ({
  _numerical_order: i + 1, _date: at + i * 60000, subject, topic,
  report: { correct: [], class: '9', wrong: [], percentage, time: `0 : ${i} : 1`, _numerical_order: i + 1, qns: [] },
}));

async function openStatistics(page) {
  await navigate(page, '/statistics/', 'statistics-page');
  await quiet(page);
}

// What the chart on screen shows: how many charts exist, its type, labels, values, the fill
// colour each element is drawn with, and for the bar chart its title and value axis.
const chart = (page) => page.evaluate(() => {
  const current = _statistics_chart;
  const axis = current.scales['x-axis-0'];
  return {
    instances: Object.keys(Chart.instances).length,
    type: current.config.type,
    canvas: current.canvas === document.querySelector('.page-current #chart'),
    labels: current.data.labels,
    values: current.data.datasets[0].data,
    colours: current.getDatasetMeta(0).data.map((element) => element._model.backgroundColor),
    title: current.options.title.display ? current.options.title.text : null,
    legend: current.options.legend.display,
    axis: axis ? [axis.min, axis.max] : null,
    active: [...document.querySelectorAll('.page-current .chart-buttons .button-active')].map((b) => b.id),
  };
});

// The marksheet rows on the page shown now.
const tableRows = (page) => page.$$eval('.statistics-page #userMarkTable tbody tr', (trs) => trs.map((tr) =>
  [...tr.children].map((td) => td.textContent)));

test('two subjects: the bar chart, the verdict, the marksheet in subject order, and the other chart types', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  await useRecord(page, withCareers(), {
    uscore_status_9: scoreList([['Mathematics', '40.00', 'Sums'], ['English', '90.00', 'Verbs'], ['Mathematics', '60.00', 'Shapes']]),
  });
  await openStatistics(page);
  const bar = await chart(page);
  assert.deepEqual(bar, {
    instances: 1, type: 'horizontalBar', canvas: true, labels: ['Mathematics', 'English'], values: [50, 90],
    colours: ['rgba(255, 99, 132, 0.8)', 'rgba(54, 162, 235, 0.8)'], title: 'Score Chart', legend: false, axis: [0, 100],
    active: ['bar-chart'],
  });
  assert.equal(await page.innerHTML('.page-current #orientation-verdict'),
    'You seem to be performing well in <b>English</b>.<br> In <b>Cameroon</b> consider taking courses in <b>Journalism</b> at the <b>ASMAC</b>.');
  const at = 1735772700000;
  const date = (i) => page.evaluate((value) => zeluDateFormat(value), at + i * 60000);
  assert.deepEqual(await tableRows(page), [
    ['English', 'Verbs', '90.00', '0 : 1 : 1', await date(1)],
    ['Mathematics', 'Sums', '40.00', '0 : 0 : 1', await date(0)],
    ['Mathematics', 'Shapes', '60.00', '0 : 2 : 1', await date(2)],
  ]);
  for (const [button, type, legend] of [['pie-chart', 'pie', true], ['polar-chart', 'polarArea', true], ['bar-chart', 'horizontalBar', false]]) {
    await page.click(`.page-current #${button}`);
    const seen = await chart(page);
    assert.equal(seen.instances, 1, `${button}: one chart answers to the pointer`);
    assert.equal(seen.type, type);
    assert.ok(seen.canvas);
    assert.deepEqual(seen.active, [button]);
    assert.deepEqual(seen.values, [50, 90]);
    assert.deepEqual(seen.colours, ['rgba(255, 99, 132, 0.8)', 'rgba(54, 162, 235, 0.8)']);
    assert.equal(seen.legend, legend);
    assert.equal(seen.title, type === 'horizontalBar' ? 'Score Chart' : null);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('twelve records page as 10 and 2, sorted by subject ignoring case, equal subjects in stored order', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  const subjects = ['Science', 'art', 'Maths', 'Art', 'science', 'Maths', 'English', 'Art', 'maths', 'English', 'Science', 'art'];
  await useRecord(page, withCareers(), { uscore_status_9: scoreList(subjects.map((subject, i) => [subject, '50.00', `t${i + 1}`])) });
  await openStatistics(page);
  const topics = async () => (await tableRows(page)).map((row) => row[1]);
  assert.deepEqual(await topics(), ['t2', 't4', 't8', 't12', 't7', 't10', 't3', 't6', 't9', 't1']);
  const info = await page.textContent('.page-current .dataTables_info');
  assert.equal(info, 'Showing 1 to 10 of 12 entries');
  const hidden = await page.evaluate(() => ['.dataTables_filter', '.dataTables_length'].map((selector) =>
    getComputedStyle(document.querySelector(`.page-current ${selector}`)).display));
  assert.deepEqual(hidden, ['none', 'none']);
  const buttons = await page.$$eval('.page-current .dataTables_paginate .paginate_button', (links) =>
    links.map((link) => [getComputedStyle(link).backgroundColor, getComputedStyle(link).color]));
  assert.ok(buttons.length >= 3);
  assert.deepEqual([...new Set(buttons.map(([bg, fg]) => `${fg} on ${bg}`))], ['rgb(255, 255, 255) on rgb(0, 0, 0)']);
  await page.click('.page-current .dataTables_paginate .paginate_button.next');
  assert.deepEqual(await topics(), ['t5', 't11']);
  // The chart has one bar per subject name as written: seven of them.
  assert.equal((await chart(page)).labels.length, 7);
  assert.deepEqual(errors, []);
  await context.close();
});

test('sixteen subjects: the sixteenth takes the chart library default colour; French labels', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server, { locale: 'fr-FR' });
  const list = scoreList(Array.from({ length: 16 }, (_, i) => [`Subject ${i + 1}`, String(5 * i)]));
  await useRecord(page, withCareers(), { uscore_status_9: list });
  await openStatistics(page);
  const seen = await chart(page);
  assert.equal(seen.colours[0], 'rgba(255, 99, 132, 0.8)');
  assert.equal(seen.colours[14], 'rgba(235, 196, 156, 0.8)');
  assert.equal(seen.colours[15], await page.evaluate(() => Chart.defaults.global.elements.rectangle.backgroundColor));
  assert.notEqual(seen.colours[15], seen.colours[0]);
  const labels = await page.evaluate(() => ['.module-name', '.career-orientation', '.cumulated-scores', '.marksheet', '.stats-subject',
    '.stats-topic', '.stats-percentage', '.stats-time-taken', '.stats-date-time', '.bar-chart', '.pie-chart', '.polar-chart']
    .map((selector) => document.querySelector(`.page-current ${selector}`).textContent));
  assert.deepEqual(labels, ['STATISTIQUES', 'MON ORIENTATION DE CARIERE', 'MES STATISTIQUES CUMULÉES', 'MON RELEVÉ DE NOTES',
    'MATIÈRE', 'CHAPITRE', 'POURCENTAGE', 'DURÉE', 'DATE | HEURE', 'DIAGRAMME EN BARRES', 'DIAGRAMME CIRCULAIRE', 'DIAGRAMME POLAIRE']);
  assert.match(await page.innerHTML('.page-current #orientation-verdict'), /^Vous semblez avoir des bonnes notes en <b>Subject 16<\/b>/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('no score list: the no-statistics dialog and nothing drawn; an empty list: the no-statistics alert', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  await useRecord(page, withCareers());
  const dialog = page.waitForSelector('.dialog.modal-in:has-text("You have no statistics yet, start by taking evaluations now")');
  await navigate(page, '/statistics/', 'statistics-page');
  await dialog;
  await quiet(page);
  assert.deepEqual(await page.evaluate(() => ({
    charts: Object.keys(Chart.instances).length,
    rows: document.querySelectorAll('.page-current #userMarkTable tbody tr').length,
    paged: document.querySelectorAll('.page-current .dataTables_wrapper').length,
  })), { charts: 0, rows: 0, paged: 0 });
  await page.evaluate(() => mainView.router.back());
  await quiet(page);
  await page.evaluate(() => setItem('uscore_status_9', []));
  await navigate(page, '/statistics/', 'statistics-page');
  const alert = await page.waitForSelector('.dialog.modal-in .dialog-title:text-is("No Statistics!")');
  assert.equal(await alert.evaluate((title) => title.nextElementSibling.textContent), 'You have no statistics yet, start by taking evaluations now');
  assert.equal(await page.innerHTML('.page-current #orientation-verdict'), '');
  assert.deepEqual((await chart(page)).labels, []);
  await context.close();
});

test('"See My Stats" after a marked test opens the statistics with that test', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  await useRecord(page, withCareers({
    mcqs: { Mathematics: [question('s1', { topic_arr: [{ id: '1', name: 'Stats: One' }] }), question('s2', { topic_arr: [{ id: '1', name: 'Stats: One' }] })] },
  }));
  await openChooser(page);
  await startTest(page, '.popup-zelu .subj-topics[data-subject="Stats: One"]');
  await answer(page, 0, 'a');
  await answer(page, 1, 'a');
  await markNow(page);
  await lastScore(page, 1);
  await quiet(page);
  await page.click('.popup-zelu-results #psuedo-btn');
  await quiet(page);
  await page.click('.evaluation-page .see-stats');
  await page.waitForSelector('.page-current[data-name="statistics-page"]');
  await quiet(page);
  const seen = await chart(page);
  assert.deepEqual([seen.labels, seen.values], [['Mathematics'], [100]]);
  assert.deepEqual((await tableRows(page)).map((row) => row.slice(0, 3)), [['Mathematics', 'Stats: One', '100.00']]);
  assert.deepEqual(errors, []);
  await context.close();
});
