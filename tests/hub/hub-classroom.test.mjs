// The class hub with the real program: two pupils' computers (two programs in serve mode, each
// with its own store and computer name) take tests in Chromium under two learner profiles, and
// the teacher's view shows their results under the right names. A computer whose store is wiped
// gets its results back after its next test, and a mock exam it files again is "taken".
import test from 'node:test';
import assert from 'node:assert/strict';
import { hostname } from 'node:os';
import { launchBrowser, openApp, settled, startServer } from '../e2e/harness.mjs';
import { answer, markNow, openChooser, question, quiet, record, startTest, storeUntil, useRecord } from '../e2e/assessment-fixtures.mjs';
import { queryStore, setPassword, startHub } from './hub-process.mjs';

const PASSWORD = 'chalk and slate';
const hub = await startHub();
await setPassword(hub.dir, PASSWORD);
// Computer A is named by the host ({computer}); computer B's address names it outright.
const computers = {
  A: { name: hostname(), program: await startServer({ settings: { service_base: hub.serviceBase } }) },
  B: { name: 'PC-B', program: await startServer({ settings: { service_base: hub.uploadBase('PC-B') } }) },
};
const browser = await launchBrowser();
test.after(async () => {
  await browser.close();
  for (const computer of Object.values(computers)) await computer.program.stop();
  await hub.stop();
});

function examRecord() {
  return record({
    mcqs: { Mathematics: [0, 1, 2].map((i) => question(`s${i}`, { category: 'Set 3' })) },
    user: { school_exams: [{ id: '11', subject: '91', name: 'Term Test', start_date: '2020-01-01 08:00:00', mcqs: '["s0","s1","s2"]' }] },
  });
}

// On `computer`, as the learner profile `name`, takes the school mock "Term Test" (one right
// answer) and waits until the hub's replies have been handled. Returns the page.
async function takeMock(computer, name) {
  const { page, context, errors } = await openApp(browser, computers[computer].program, { beforeLoad: collectToasts });
  const profile = { id: 1, name, class: '9' };
  await useRecord(page, examRecord(), { psuedo_users: [profile], psuedo_user: profile });
  await openChooser(page);
  await startTest(page, '.popup-zelu .school-mock-exam');
  await answer(page, 0, 'a');
  await markNow(page);
  return { page, context, errors };
}

// Waits until the hub holds `count` tests filed under a profile name (the pupils' upload follows
// the score upload's reply).
async function profileEntries(count) {
  const deadline = Date.now() + 10000;
  for (;;) {
    const [[held]] = await queryStore(hub.dir, 'SELECT COUNT(*) FROM profile_scores');
    if (Number(held) >= count) return;
    if (Date.now() > deadline) throw new Error(`the hub holds ${held} of ${count} profile entries`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Every toast text that shows, in window.toasts (toasts queue up and may not stay long).
function collectToasts(context) {
  return context.addInitScript(() => {
    window.toasts = [];
    new MutationObserver((mutations) => {
      for (const mutation of mutations) {
        for (const node of mutation.addedNodes) {
          if (node.nodeType === 1 && node.matches('.toast')) window.toasts.push(node.querySelector('.toast-text').textContent.trim());
        }
      }
    }).observe(document, { childList: true, subtree: true });
  });
}

async function waitForToast(page, text) {
  await page.waitForFunction((wanted) => window.toasts.includes(wanted), text, { timeout: 20000 });
}

async function teacherView(locale) {
  const context = await browser.newContext({ locale, viewport: { width: 1100, height: 900 } });
  const page = await context.newPage();
  await page.goto(hub.teacher);
  return { context, page };
}

async function signIn(page, password) {
  await page.fill('#hub-password', password);
  await page.click('#hub-sign-in-button');
}

test('results of two computers reach the teacher under their pupils\' names; a wiped computer gets its own back', async () => {
  const first = await takeMock('A', 'Ama');
  await waitForToast(first.page, 'CONGRATULATIONS!!!');
  await profileEntries(1);
  await first.context.close();
  const second = await takeMock('B', '=<b>Kofi</b>');
  await waitForToast(second.page, 'CONGRATULATIONS!!!');
  await profileEntries(2);
  await second.context.close();

  // Computer A's store is wiped (a fresh browser context): the same exam filed again is another
  // attempt the hub already holds, and the score upload brings the first result back.
  const wiped = await takeMock('A', 'Ama');
  await waitForToast(wiped.page, 'You have already taken this exam before!');
  const scores = await storeUntil(wiped.page, 'uscore_status_9', (list) => list?.length === 2);
  assert.deepEqual(scores.map((s) => s.topic), ['Term Test', 'Term Test']);
  assert.ok(Number(scores[0]._date) < Number(scores[1]._date));
  await profileEntries(3);
  await settled(wiped.page);
  await quiet(wiped.page);
  assert.deepEqual(wiped.errors, []);
  await wiped.context.close();

  const { context, page } = await teacherView('en-US');
  // Without signing in the class's data is refused.
  assert.equal(await page.evaluate(async () => (await fetch('/teacher/class')).status), 401);
  await page.waitForSelector('#hub-sign-in:not([hidden])');
  await signIn(page, 'not the password');
  await page.waitForSelector('#hub-message:has-text("Wrong password")');
  assert.equal(await page.isHidden('#hub-class'), true);

  await page.waitForTimeout(1100);  // the wait a failed sign-in imposes
  await signIn(page, PASSWORD);
  await page.waitForSelector('#hub-overview tbody tr.hub-row');
  const rows = await page.$$eval('#hub-overview tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((td) => td.textContent)));
  const byName = Object.fromEntries(rows.map((row) => [`${row[0]}/${row[1]}`, row]));
  assert.equal(byName[`${computers.A.name}/Ama`]?.[2], '2', JSON.stringify(rows));
  assert.equal(byName['PC-B/=<b>Kofi</b>']?.[2], '1', JSON.stringify(rows));
  // A name typed with markup (and starting like a formula) is shown as its text.
  assert.equal(await page.locator('#hub-overview b').count(), 0);
  const mocks = await page.$$eval('#hub-mocks tbody tr', (trs) => trs.map((tr) => tr.cells[0].textContent + '/' + tr.cells[1].textContent));
  assert.deepEqual(mocks.sort(), [`${computers.A.name}/Ama`, `${computers.A.name}/Ama`, 'PC-B/=<b>Kofi</b>'].sort());

  // The export: the marksheet's CSV rules (byte-order mark, CRLF, formula-safe texts).
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#hub-export')]);
  const csv = await (await download.createReadStream()).toArray().then((chunks) => Buffer.concat(chunks).toString('utf8'));
  assert.ok(csv.startsWith('\uFEFFComputer,Pupil,Date,'), csv.slice(0, 60));
  assert.equal(csv.split('\r\n').filter(Boolean).length, 1 + 3 + 3);  // header, 3 tests, 3 mock records
  assert.ok(csv.includes(",'=<b>Kofi</b>,"), 'a name starting like a formula stays text');
  await context.close();
});

test('the teacher\'s view speaks French to a French browser and says how to set a password', async () => {
  const bare = await startHub();
  try {
    const context = await browser.newContext({ locale: 'fr-FR' });
    const page = await context.newPage();
    await page.goto(bare.teacher);
    await page.waitForSelector('#hub-message code');
    assert.equal(await page.textContent('#hub-title'), 'Zelu Zozarez — poste du maître');
    assert.match(await page.textContent('#hub-message'), /Aucun mot de passe.*zelu-primary --hub --set-password/s);
    assert.equal(await page.isHidden('#hub-sign-in'), true);
    await context.close();
  } finally {
    await bare.stop();
  }
});
