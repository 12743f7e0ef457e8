// Subject averages in both forms and the orientation verdict, over small score lists.
import test from 'node:test';
import assert from 'node:assert/strict';
import { openApp, useProgram } from './harness.mjs';
import { record, useRecord } from './assessment-fixtures.mjs';

const program = useProgram(test);

const score = (subject, percentage) => ({ subject, topic: 't', report: { percentage } });

const CAREERS = [
  { id: '1', subject: 'English', career: 'Journalism', institution: 'ASMAC', country: 'Elsewhere' },
  { id: '2', subject: 'History', career: 'Archaeology', institution: 'University of Buea', country: null },
  { id: '3', subject: 'History', career: 'Law', institution: 'ENAM', country: null },
  { id: '4', subject: 'ICT', career: 'Programming', institution: 'Polytechnique', country: null },
];

// Each case: a score list; the chart form, the upload form and the verdict it gives.
const CASES = [
  {
    name: 'means in first-occurrence order',
    scores: [score('Mathematics', '40.00'), score('English', '90.00'), score('Mathematics', '60.00')],
    chart: [{ subj: 'Mathematics', mark: 50 }, { subj: 'English', mark: 90 }],
    upload: [{ subj: 'Mathematics', mark: 50, frequency: 2 }, { subj: 'English', mark: 90, frequency: 1 }],
    verdict: 'You seem to be performing well in <b>English</b>.<br> In <b>Cameroon</b> consider taking courses in <b>Journalism</b> at the <b>ASMAC</b>.',
  },
  {
    name: 'a tie goes to the subject first seen latest; the first of two career entries',
    scores: [score('Science', '80.00'), score('History', '80.00'), score('Science', '80.00')],
    chart: [{ subj: 'Science', mark: 80 }, { subj: 'History', mark: 80 }],
    upload: [{ subj: 'Science', mark: 80, frequency: 2 }, { subj: 'History', mark: 80, frequency: 1 }],
    verdict: 'You seem to be performing well in <b>History</b>.<br> In <b>Cameroon</b> consider taking courses in <b>Archaeology</b> at the <b>University of Buea</b>.',
  },
  {
    name: 'names differing in case are two subjects; a best subject without a career entry',
    scores: [score('ICT', '30.00'), score('Ict', '70.00'), score('ICT', '50.00')],
    chart: [{ subj: 'ICT', mark: 40 }, { subj: 'Ict', mark: 70 }],
    upload: [{ subj: 'ICT', mark: 40, frequency: 2 }, { subj: 'Ict', mark: 70, frequency: 1 }],
    verdict: 'You seem to be performing well in <b>Ict</b>.<br> In <b>Cameroon</b> we haven\'t figured a career or an institution for you yet. Please just be patient we will get back to you.',
  },
  {
    name: 'a percentage that is not a number: 0 in the chart form, NaN in the upload form',
    scores: [score('English', '90.00'), score('English', 'n/a'), score('French', '12.5 marks'), score('French', '')],
    chart: [{ subj: 'English', mark: 45 }, { subj: 'French', mark: 0 }],
    upload: [{ subj: 'English', mark: NaN, frequency: 2 }, { subj: 'French', mark: NaN, frequency: 2 }],
    verdict: 'You seem to be performing well in <b>English</b>.<br> In <b>Cameroon</b> consider taking courses in <b>Journalism</b> at the <b>ASMAC</b>.',
  },
  {
    name: 'an empty list: no averages, no verdict',
    scores: [],
    chart: [],
    upload: [],
    verdict: 'untouched',
  },
];

// Runs one case in the page: the score list stored, both forms and the verdict written into a
// stand-in #orientation-verdict (averages of the chart form, as the statistics view passes them).
function runCase(page, scores) {
  return page.evaluate(async (list) => {
    const active = await userData();
    await setItem(`uscore_status_${active._key}`, list);
    const chart = _subject_averages(list, _chart_percentage, false);
    const upload = await _uscore_stats();
    document.querySelectorAll('#orientation-verdict').forEach((el) => el.remove());
    const target = document.createElement('div');
    target.id = 'orientation-verdict';
    target.textContent = 'untouched';
    document.body.appendChild(target);
    const given = chart.map((entry) => ({ ...entry }));
    await _orientate_user(chart);
    const order = chart.map((entry) => entry.subj).join() === given.map((entry) => entry.subj).join();
    return { chart, upload: upload && upload.map((e) => ({ ...e, mark: Number.isNaN(e.mark) ? 'NaN' : e.mark })), verdict: target.innerHTML, order };
  }, scores);
}

test('subject averages and the verdict, case by case', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  await useRecord(page, record({ user: { country_name: 'Cameroon' } }));
  await page.evaluate((careers) => userData().then((r) => setItem('userData', { ...r, assets_perm: { ...r.assets_perm, careers } })), CAREERS);
  for (const item of CASES) {
    const seen = await runCase(page, item.scores);
    const upload = item.upload.map((e) => ({ ...e, mark: Number.isNaN(e.mark) ? 'NaN' : e.mark }));
    assert.deepEqual(seen.chart, item.chart, `${item.name}: chart form`);
    assert.deepEqual(seen.upload, upload, `${item.name}: upload form`);
    assert.equal(seen.verdict, item.verdict, `${item.name}: verdict`);
    assert.ok(seen.order, `${item.name}: the caller's list keeps its order`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('the upload form is false without a score list or a class record; no careers list, no verdict; French verdict', async () => {
  const { page, context } = await openApp(program.browser, program.server, { locale: 'fr-FR' });
  await useRecord(page, record());
  const seen = await page.evaluate(async () => {
    const noList = await _uscore_stats();
    const target = document.createElement('div');
    target.id = 'orientation-verdict';
    document.body.appendChild(target);
    const active = await userData();
    await setItem('userData', { ...active, assets_perm: {} });
    await _orientate_user([{ subj: 'English', mark: 90 }]);
    const noCareers = target.innerHTML;
    await setItem('userData', { ...active, user: { ...active.user, country_name: 'Sénégal' } });
    await _orientate_user([{ subj: 'English', mark: 90 }]);
    const french = target.innerHTML;
    await setItem('userData', null);
    await setItem('uscore_status_9', []);
    const noRecord = await _uscore_stats();
    return { noList, noCareers, french, noRecord };
  });
  assert.equal(seen.noList, false);
  assert.equal(seen.noRecord, false);
  assert.equal(seen.noCareers, '');
  assert.equal(seen.french, 'Vous semblez avoir des bonnes notes en <b>English</b>.<br> Au <b>Sénégal</b> nous n\'avons pas encore trouver une institution pour vos competences. SVP rester en attente nous vous reviendrons.');
  await context.close();
});

test('_compare_object_array orders by mark unless another field is named', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  const seen = await page.evaluate(() => {
    const list = [{ mark: 3, subj: 'b' }, { mark: 1, subj: 'c' }, { mark: 2, subj: 'a' }];
    return {
      pairs: [[{ mark: 1 }, { mark: 2 }], [{ mark: 2 }, { mark: 1 }], [{ mark: 2 }, { mark: 2 }]].map(([a, b]) => _compare_object_array(a, b)),
      bySubject: list.slice().sort((a, b) => _compare_object_array(a, b, 'subj')).map((e) => e.subj).join(''),
      byMark: list.slice().sort((a, b) => _compare_object_array(a, b)).map((e) => e.mark).join(''),
    };
  });
  assert.deepEqual(seen, { pairs: [-1, 1, 0], bySubject: 'abc', byMark: '123' });
  await context.close();
});
