// Makes the README's pictures of the class hub's teacher's view, in English and in French: a
// hub on loopback is given a small class's uploads (class 5 of the shipped content) and shown
// in Chromium. Usage: node scripts/hub-screenshots.mjs [directory]
import path from 'node:path';
import qs from 'qs';
import { launchBrowser, root } from '../tests/e2e/harness.mjs';
import { setPassword, startHub } from '../tests/hub/hub-process.mjs';

const out = path.resolve(process.argv[2] || path.join(root, 'docs/screenshots'));
const PASSWORD = 'screenshots only';
const T0 = Date.UTC(2026, 10, 3, 8, 0);
const DAY = 86400000;
const TOPICS = {
  Mathematics: ['Whole Numbers: Place value, rounding and Roman numerals', ['51001', '51002', '51003', '51004']],
  English: ['Grammar: Nouns', ['52001', '52002', '52003', '52004']],
  Science: ['Living Things: Food chains', ['54001', '54002', '54003', '54004']],
  'Social Studies': ['Our Country Cameroon: Location and neighbours', ['55009', '55010', '55044', '55011']],
};
const CLASS = [
  { computer: 'SALLE-1', name: 'Ama Njoh', skill: 0.85 },
  { computer: 'SALLE-1', name: 'Brice Tchoumi', skill: 0.55 },
  { computer: 'SALLE-2', name: 'Chantal Eyong', skill: 0.7 },
  { computer: 'SALLE-3', name: 'Daniel Fon', skill: 0.35 },
];

function post(hub, computer, route, body) {
  return fetch(`${hub.uploadBase(computer)}${route}`, {
    method: 'POST', headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body: qs.stringify(body, { encodeValuesOnly: true }),
  });
}

async function fillClass(hub) {
  for (const computer of new Set(CLASS.map((pupil) => pupil.computer))) {
    const pupils = CLASS.filter((pupil) => pupil.computer === computer);
    const quiz = [];
    const entries = [];
    pupils.forEach((pupil, p) => {
      Object.entries(TOPICS).forEach(([subject, [topic, ids]], s) => {
        const right = ids.filter((id, i) => (i + p) % 4 < Math.round(pupil.skill * 4 + (s - 1.5) * 0.7));
        const order = quiz.length + 1;
        const at = T0 + (order * 3 + p) * DAY / 4;
        quiz.push({
          _numerical_order: order, _date: at, subject, topic,
          report: { correct: right, class: '5', wrong: ids.filter((id) => !right.includes(id)).map((id) => ({ qn_id: id, u_ans: 'b' })),
            percentage: (100 * right.length / ids.length).toFixed(2), time: '0  :  3  :  12', _numerical_order: order, qns: ids },
        });
        entries.push({ name: pupil.name, score: { percentage: quiz.at(-1).report.percentage, subject, topic, date: at, class: '5', id: order } });
      });
    });
    // The first pupil of each computer also sat the school's mock exam in Mathematics.
    const mock = { ...quiz[0], _numerical_order: quiz.length + 1, _date: quiz.at(-1)._date + DAY, topic: 'End of Term 1' };
    quiz.push(mock);
    entries.push({ name: pupils[0].name, score: { percentage: mock.report.percentage, subject: mock.subject, topic: mock.topic, date: mock._date, class: '5', id: mock._numerical_order } });
    await post(hub, computer, 'Misc/backup_udata', { _key: '5', user: { _key: '5', class: '5' }, quiz });
    await post(hub, computer, 'Misc/backup_school_mock', {
      _key: '5', system: '1', new_data: [{ ...mock, class: '5', category: mock.topic, percentage: mock.report.percentage, subject_id: '51' }],
    });
    await post(hub, computer, 'Misc/backup_pupils', {
      _key: '5', class: '5', profiles: pupils.map((pupil, i) => ({ id: i + 1, name: pupil.name, class: '5' })), entries,
    });
  }
}

const hub = await startHub();
const browser = await launchBrowser();
try {
  await setPassword(hub.dir, PASSWORD);
  await fillClass(hub);
  for (const [locale, file] of [['en-GB', 'hub-teacher-en.png'], ['fr-FR', 'hub-teacher-fr.png']]) {
    const context = await browser.newContext({ locale, viewport: { width: 1000, height: 1100 } });
    const page = await context.newPage();
    await page.goto(hub.teacher);
    await page.fill('#hub-password', PASSWORD);
    await page.click('#hub-sign-in-button');
    await page.waitForSelector('#hub-overview tbody tr.hub-row');
    await page.screenshot({ path: path.join(out, file), fullPage: true });
    await context.close();
    console.log(path.join(out, file));
  }
} finally {
  await browser.close();
  await hub.stop();
}
