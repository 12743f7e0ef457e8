// The score upload and the mock-score upload against a real web service on loopback: the form
// bodies as a form parser reads them, the three mock paths, the replies and their toasts, the
// merge of a "self_update" reply, and the failures that must stay silent and hold nothing up.
import test from 'node:test';
import assert from 'node:assert/strict';
import { goBack, openApp, readStore, settled, startServer, useProgram } from './harness.mjs';
import { answer, lastScore, markNow, openChooser, question, quiet, record, startTest, storeUntil, useRecord } from './assessment-fixtures.mjs';
import { startService } from './service.mjs';

const service = await startService();
test.after(() => service.stop());
const program = useProgram(test, { settings: { service_base: `${service.url}api_v3/` } });

const UDATA = '/api_v3/Misc/backup_udata';
const SCHOOL = '/api_v3/Misc/backup_school_mock';
const DAY = 86400000;
const T0 = 1700000000000;

// A score record as marking files it; `wrong` entries without `u_ans` were left unanswered.
function score(order, { subject = 'Mathematics', topic = 'Fractions', percentage = '75.00', at = T0 + order * DAY,
  correct = ['q1', 'q2', 'q3'], wrong = [{ qn_id: 'q4', u_ans: undefined }], tutor_id } = {}) {
  const record = {
    _numerical_order: order, _date: at, subject, topic,
    report: { correct, class: '9', wrong, percentage, date: new Date(at), time: '0  :  1  :  11', _numerical_order: order,
      qns: [...correct, ...wrong.map((w) => w.qn_id)] },
  };
  if (tutor_id) record.tutor_id = tutor_id;
  return record;
}

// What a form parser makes of a score record: every value a text; the date object, the
// unanswered letters and empty lists left out.
function scoreForm(s) {
  const form = {
    _numerical_order: String(s._numerical_order), _date: String(s._date), subject: s.subject, topic: s.topic,
    report: {
      correct: s.report.correct, class: '9',
      wrong: s.report.wrong.map((w) => (w.u_ans === undefined ? { qn_id: w.qn_id } : { ...w })),
      percentage: s.report.percentage, time: s.report.time, _numerical_order: String(s._numerical_order), qns: s.report.qns,
    },
  };
  for (const list of ['correct', 'wrong']) if (form.report[list].length === 0) delete form.report[list];
  if (s.tutor_id) form.tutor_id = s.tutor_id;
  return form;
}

// The fixture account as a form: null as an empty text, empty lists left out.
const USER_FORM = {
  _key: '9', name: 'Class 9', class: '9', max: '4', country_name: 'Cameroon', zip: '+237', currency: 'FCFA',
  pub_name: 'Ngwa,Ewane,Fon', pub_shop: '', pub_city: 'Buea', pub_town: 'Buea,Limbe,Kumba,Tiko',
  pub_region: 'South West,Littoral', system: '1', school: [{ school_id: '15', school_name: 'GPS Molyko' }],
};

// Every toast and dialog that opens, in order, in window.shown.
function watchMessages(context) {
  return context.addInitScript(() => {
    window.shown = [];
    new MutationObserver((mutations) => {
      for (const mutation of mutations) {
        for (const node of mutation.addedNodes) {
          if (node.nodeType !== 1) continue;
          if (node.matches('.toast')) window.shown.push({ toast: node.querySelector('.toast-text').innerHTML.trim() });
          if (node.matches('.dialog')) window.shown.push({ dialog: node.textContent.trim() });
        }
      }
    }).observe(document, { childList: true, subtree: true });
  });
}

const ONLINE = { toast: 'You are online!' };

async function open(locale) {
  const opened = await openApp(program.browser, program.server, { beforeLoad: watchMessages, locale });
  opened.warnings = [];
  opened.page.on('console', (message) => { if (message.type() === 'warning') opened.warnings.push(message.text()); });
  opened.page.on('pageerror', (error) => opened.errors.push(`uncaught: ${error}`));
  return opened;
}

// Runs `call` ('scores' or a mock kind) in the page and waits for the upload to finish.
function upload(page, call) {
  return page.evaluate((kind) => (kind === 'scores' ? sync_scores() : sync_mock_scores(kind)), call);
}

async function shownSince(page) {
  return page.evaluate(() => window.shown.splice(0));
}

// Everything in the store, for before/after comparisons.
function wholeStore(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const key of await localforage.keys()) out[key] = await getItem(key);
    return out;
  });
}

// Proves that nothing was sent since `from`: a last upload that does send arrives as the only
// request after it.
async function nothingSentSince(page, from) {
  await useRecord(page, record(), { uscore_status_9: [score(1)] });
  await upload(page, 'scores');
  await service.received(UDATA, service.requests.filter((r) => r.path === UDATA).length);
  assert.deepEqual(service.requests.slice(from).map((r) => r.path), [UDATA]);
}

test('the score upload sends the account, the averages, the pledge, the whole score list and the counter', async () => {
  const { page, context, errors } = await open();
  service.reply = () => ({ status: 200, body: {} });
  const cases = [
    {
      name: 'one record, no pledged career, no counter',
      entries: { uscore_status_9: [score(1)] },
      stats: [{ subj: 'Mathematics', mark: '75', frequency: '1' }],
      career: '', quiz_count: '',
    },
    {
      name: 'two subjects, a pledge and a counter',
      entries: {
        uscore_status_9: [score(1, { percentage: '40.00' }), score(2, { subject: 'English', percentage: '90.00', wrong: [{ qn_id: 'e9', u_ans: 'c' }] }),
          score(3, { percentage: '60.00', correct: ['q1'], wrong: [{ qn_id: 'q2', u_ans: 'b' }, { qn_id: 'q3', u_ans: undefined }] })],
        career_pledge_9: 'Doctor', uquiz_count_9: 3,
      },
      stats: [{ subj: 'Mathematics', mark: '50', frequency: '2' }, { subj: 'English', mark: '90', frequency: '1' }],
      career: 'Doctor', quiz_count: '3',
    },
  ];
  for (const c of cases) {
    await useRecord(page, record(), c.entries);
    const from = service.requests.length;
    assert.equal(await upload(page, 'scores'), true, c.name);
    const sent = service.requests.slice(from);
    assert.deepEqual(sent.map((r) => [r.method, r.path, r.type]), [['POST', UDATA, 'application/x-www-form-urlencoded']], c.name);
    assert.deepEqual(sent[0].form, {
      _key: '9', user: USER_FORM, stats: c.stats, career: c.career, quiz: c.entries.uscore_status_9.map(scoreForm), quiz_count: c.quiz_count,
    }, c.name);
  }
  // The first case written out once, so the expectation does not rest on scoreForm alone.
  assert.deepEqual(service.requests.at(-2).form.quiz, [{
    _numerical_order: '1', _date: String(T0 + DAY), subject: 'Mathematics', topic: 'Fractions',
    report: { correct: ['q1', 'q2', 'q3'], class: '9', wrong: [{ qn_id: 'q4' }], percentage: '75.00', time: '0  :  1  :  11', _numerical_order: '1', qns: ['q1', 'q2', 'q3', 'q4'] },
  }]);

  // Nothing to send: no class record, no score list, an empty one.
  const from = service.requests.length;
  for (const [active, entries] of [[record(), { uscore_status_9: null }], [record(), { uscore_status_9: [] }], [null, { uscore_status_9: [score(1)] }]]) {
    await useRecord(page, active, entries);
    assert.equal(await upload(page, 'scores'), false);
  }
  await nothingSentSince(page, from);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the mock-score upload: one path per kind, school and teacher marks, subject ids, and when nothing goes', async () => {
  const { page, context, errors } = await open();
  service.reply = () => ({ status: 200, body: {} });
  const term = score(1, { topic: 'Term Test' });
  const english = score(2, { subject: 'English', topic: 'National Mock', percentage: '50.00', correct: ['e1'], wrong: [{ qn_id: 'e2', u_ans: 'd' }] });
  const teacher = score(3, { topic: 'Tr Exam', tutor_id: 'T42', correct: [], wrong: [{ qn_id: 'q9', u_ans: 'b' }], percentage: '0.00' });
  const extra = (s, subject_id) => ({ ...scoreForm(s), class: '9', category: s.topic, percentage: s.report.percentage, subject_id });
  const cases = [
    { kind: 'school-mock', key: 'u_school_mock_9', list: [term, english], path: SCHOOL, school: '15', teacher: '', new_data: [extra(term, '91'), extra(english, '92')] },
    { kind: 'country-mock', key: 'u_country_mock_9', list: [english], path: '/api_v3/Misc/backup_country_mock', school: '', teacher: '', new_data: [extra(english, '92')] },
    { kind: 'teacher-mock', key: 'u_teacher_mock_9', list: [teacher], path: '/api_v3/Misc/backup_teacher_mock', school: '', teacher: '1', new_data: [extra(teacher, '91')] },
  ];
  for (const c of cases) {
    await useRecord(page, record(), { [c.key]: c.list });
    const from = service.requests.length;
    assert.equal(await upload(page, c.kind), true, c.kind);
    const sent = service.requests.slice(from);
    assert.deepEqual(sent.map((r) => [r.method, r.path, r.type]), [['POST', c.path, 'application/x-www-form-urlencoded']], c.kind);
    assert.deepEqual(sent[0].form, { _key: '9', school: c.school, teacher: c.teacher, system: '1', new_data: c.new_data }, c.kind);
  }
  // The teacher record has no right answers: its empty list is left out of the form.
  assert.equal('correct' in service.requests.at(-1).form.new_data[0].report, false);

  const from = service.requests.length;
  const refused = [
    { kind: 'school-mock', entries: { u_school_mock_9: null } },
    { kind: 'school-mock', entries: { u_school_mock_9: [term, score(4, { subject: 'Science', topic: 'Term Test' })] } },
    { kind: 'school-mock', active: record({ user: { school: [] } }), entries: { u_school_mock_9: [term] } },
    { kind: 'topic', entries: { u_school_mock_9: [term] } },
  ];
  for (const c of refused) {
    await useRecord(page, c.active || record(), c.entries);
    assert.equal(await upload(page, c.kind), false, JSON.stringify(c.entries).slice(0, 80));
  }
  await nothingSentSince(page, from);
  assert.deepEqual(errors, []);
  await context.close();
});

test('replies: err, "updated", "taken", "success", error statuses, text that is not JSON and a 10 MB reply', async () => {
  const { page, context, errors } = await open();
  const synced = 'Your data has been synchronised!';
  const big = { status: 'updated', padding: 'x'.repeat(10 * 1024 * 1024) };
  const cases = [
    { kind: 'scores', body: { err: 'unknown learner', status: 'updated' }, toast: 'Update error' },
    { kind: 'scores', body: { status: 'updated' }, toast: synced },
    { kind: 'scores', body: { status: 'taken', message: 'success' }, toast: null },
    { kind: 'scores', status: 500, body: { status: 'updated' }, toast: null },
    { kind: 'scores', body: '<html>Service down</html>', toast: null },
    { kind: 'scores', body: '["updated"]', toast: null },
    { kind: 'scores', body: big, toast: synced },
    { kind: 'school-mock', body: { err: 1, message: 'success' }, toast: 'Update error' },
    { kind: 'school-mock', body: { message: 'success', status: 'taken' }, toast: '<span style="color: var(--zelu-green)">CONGRATULATIONS!!!</span>' },
    { kind: 'school-mock', body: { status: 'updated' }, toast: synced },
    { kind: 'school-mock', body: { status: 'taken' }, toast: 'You have already taken this exam before!' },
    { kind: 'school-mock', body: 'Fatal error', toast: null },
  ];
  await useRecord(page, record(), { uscore_status_9: [score(1)], u_school_mock_9: [score(1, { topic: 'Term Test' })] });
  const before = await wholeStore(page);
  await shownSince(page);
  for (const c of cases) {
    service.reply = () => ({ status: c.status, body: c.body });
    const label = `${c.kind} ${c.status || 200} ${JSON.stringify(c.body).slice(0, 60)}`;
    await upload(page, c.kind);
    assert.deepEqual(await shownSince(page), c.toast ? [ONLINE, { toast: c.toast }] : [ONLINE], label);
  }
  assert.deepEqual(await wholeStore(page), before);
  // A 500 is logged by the browser itself; nothing else went wrong.
  assert.deepEqual(errors.filter((e) => !/status of 500/.test(e)), []);
  await context.close();
});

// What the service stores of a score record: every value a text, no date object; `change`
// adjusts the copy.
function serviceCopy(s, change = () => {}) {
  const copy = JSON.parse(JSON.stringify(s, (key, value) => (key === 'date' ? undefined : typeof value === 'number' ? String(value) : value)));
  change(copy);
  return copy;
}

test('"self_update" merges only well-formed score records of this class, and never touches the class content', async () => {
  const { page, context, warnings } = await open();
  const local = score(2);
  // Marked before the local one, all right (so the form dropped its empty wrong list), no class.
  const older = serviceCopy(score(1, { wrong: [] }), (c) => { delete c.report.class; delete c.report.wrong; });
  const db = [
    serviceCopy(local),
    older,
    serviceCopy(score(5), (c) => { c.report.class = '5'; }),
    serviceCopy(score(6), (c) => { c.report.percentage = 'abc'; }),
    serviceCopy(score(7), (c) => { delete c.report; }),
    serviceCopy(score(8), (c) => { c.report.wrong = 'q4'; }),
    'junk',
    null,
  ];
  service.reply = () => ({ body: { status: 'self_update', db } });
  const active = record();
  await useRecord(page, active, { uscore_status_9: [local], u_school_mock_9: [score(3, { topic: 'Term Test' })] });
  const before = await wholeStore(page);
  await shownSince(page);
  await upload(page, 'scores');
  assert.deepEqual(await shownSince(page), [ONLINE, { toast: 'Your data has been synchronised!' }]);
  const after = await wholeStore(page);
  assert.deepEqual(after.uscore_status_9, [{ ...older, report: { ...older.report, wrong: [] } }, local]);
  assert.deepEqual({ ...after, uscore_status_9: null }, { ...before, uscore_status_9: null });
  assert.ok(warnings.some((w) => /6 of 8 entries of the reply's db/.test(w)), warnings.join('\n'));
  // The next test is numbered after the merged records.
  assert.equal(after.uscore_status_9.length, 2);

  // A mock score list stays one record per subject and topic.
  const term = score(3, { topic: 'Term Test' });
  const english = serviceCopy(score(4, { subject: 'English', topic: 'Term Test' }));
  service.reply = () => ({ body: { status: 'self_update', db: [
    serviceCopy(term, (c) => { c._date = String(T0); }), english, serviceCopy(score(9, { subject: 'English', topic: 'Term Test' })),
    serviceCopy(score(10, { topic: 'Other' }), (c) => { c.class = '6'; }),
  ] } });
  await upload(page, 'school-mock');
  const mocks = (await wholeStore(page)).u_school_mock_9;
  assert.deepEqual(mocks, [term, english]);

  // Malformed db: nothing changes, and the console says why.
  const malformed = [{ userData: { _key: '9', assets_temp: {} } }, 'uscore_status_9', [], ['junk', 7], undefined];
  for (const [i, bad] of malformed.entries()) {
    const stored = await wholeStore(page);
    const warned = warnings.length;
    service.reply = () => ({ body: { status: 'self_update', db: bad } });
    await upload(page, i % 2 ? 'school-mock' : 'scores');
    assert.deepEqual(await wholeStore(page), stored, JSON.stringify(bad));
    if (!Array.isArray(bad) || bad.length) assert.ok(warnings.length > warned, `no console message for ${JSON.stringify(bad)}`);
  }
  assert.deepEqual((await readStore(page, 'userData')).userData, active);
  await context.close();
});

// A class record with a category test "Set 3" and a school mock exam over the same questions.
function examRecord() {
  return record({
    mcqs: { Mathematics: [0, 1, 2].map((i) => question(`s${i}`, { category: 'Set 3' })) },
    user: { school_exams: [{ id: '11', subject: '91', name: 'Term Test', start_date: '2020-01-01 08:00:00', mcqs: '["s0","s1","s2"]' }] },
  });
}

// Takes a test from the chooser row `row`; window.shown then holds only what came after the
// test had started.
async function takeTest(page, row) {
  await openChooser(page);
  await startTest(page, `.popup-zelu ${row}`);
  await shownSince(page);
  await answer(page, 0, 'a');
  await markNow(page);
}

async function closeVerdict(page, home) {
  await page.click('.popup-zelu-results #psuedo-btn');
  if (home) await page.waitForSelector('.page-current[data-name="index-page"]');
  else await goBack(page);
  await settled(page);
  await quiet(page);
}

// The requests after the first `from`, once there are `count` of them.
async function waitForRequests(from, count, timeout = 10000) {
  const deadline = Date.now() + timeout;
  while (service.requests.length - from < count) {
    if (Date.now() > deadline) throw new Error(`${service.requests.length - from} of ${count} requests arrived`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return service.requests.slice(from);
}

test('a retaken school mock uploads its score again but sends no second mock record', async () => {
  const { page, context, errors } = await open();
  service.reply = () => ({ status: 200, body: {} });
  await useRecord(page, examRecord());
  const from = service.requests.length;
  await takeTest(page, '.school-mock-exam');
  await closeVerdict(page, true);
  await takeTest(page, '.school-mock-exam');
  await storeUntil(page, 'uscore_status_9', (list) => list?.length === 2);
  const uploads = await waitForRequests(from, 3);
  const udata = uploads.filter((r) => r.path === UDATA).map((r) => r.form.quiz.map((q) => [q._numerical_order, q.topic]));
  assert.deepEqual(udata.sort((a, b) => a.length - b.length), [[['1', 'Term Test']], [['1', 'Term Test'], ['2', 'Term Test']]]);
  const mocks = uploads.filter((r) => r.path === SCHOOL).map((r) => r.form);
  assert.deepEqual(mocks.map((m) => m.new_data.map((r) => [r._numerical_order, r.category, r.subject_id, r.percentage])),
    [[['1', 'Term Test', '91', '33.33']]]);
  // No late second mock upload either.
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(service.requests.length - from, 3);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a service that never answers holds nothing up: the verdict, the record and the next test go on', async () => {
  const { page, context, errors } = await open();
  service.reply = () => 'hang';
  await useRecord(page, examRecord());
  await shownSince(page);
  const from = service.requests.length;
  await takeTest(page, '.category-topics:text-is("Set 3")');
  await waitForRequests(from, 1);
  await lastScore(page, 1);
  assert.deepEqual(await shownSince(page), [ONLINE]);
  const filed = await wholeStore(page);
  await closeVerdict(page, false);
  await takeTest(page, '.category-topics:text-is("Set 3")');
  await waitForRequests(from, 2);
  assert.equal((await lastScore(page, 2))._numerical_order, 2);
  // Still hanging: nothing came back, nothing changed but the second filing.
  assert.equal(service.hanging.length >= 2, true);
  const now = await wholeStore(page);
  const filing = { uscore_status_9: null, uquiz_count_9: null, psuedo: null, practice_mistakes_9_class: null };
  assert.deepEqual({ ...now, ...filing }, { ...filed, ...filing });
  assert.deepEqual(now.uscore_status_9.slice(0, 1), filed.uscore_status_9);
  assert.deepEqual(await shownSince(page), [ONLINE]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('offline: no request and no toast', async () => {
  const { page, context } = await open();
  service.reply = () => ({ status: 200, body: { status: 'updated' } });
  await useRecord(page, record(), { uscore_status_9: [score(1)], u_school_mock_9: [score(1, { topic: 'Term Test' })] });
  await shownSince(page);
  const from = service.requests.length;
  await context.setOffline(true);
  assert.equal(await upload(page, 'scores'), false);
  assert.equal(await upload(page, 'school-mock'), false);
  assert.deepEqual(await shownSince(page), []);
  await context.setOffline(false);
  await nothingSentSince(page, from);
  await context.close();
});

test('with the shipped service address the learner marks tests and sees nothing but the online note', async () => {
  const shipped = await startServer({ settings: {} });
  const opened = await openApp(program.browser, shipped, { beforeLoad: watchMessages });
  const { page, context } = opened;
  await useRecord(page, examRecord());
  await shownSince(page);
  await takeTest(page, '.category-topics:text-is("Set 3")');
  await lastScore(page, 1);
  await closeVerdict(page, false);
  await takeTest(page, '.category-topics:text-is("Set 3")');
  await lastScore(page, 2);
  // Give the failing requests time to fail.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.deepEqual(await shownSince(page), [ONLINE]);
  await context.close();
  await shipped.stop();
});
