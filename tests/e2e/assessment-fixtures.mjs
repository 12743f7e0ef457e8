// Small class records for the assessment tests, and the steps every such test repeats:
// put a record in place of the active one, open the test view, pick a chooser row.
import { navigate, readStore, settled } from './harness.mjs';

// A picture as a data address (long enough to count as a picture).
export const PICTURE = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';

// A question of subject 9x with sensible defaults; `fields` override them.
export function question(id, fields = {}) {
  return {
    question_id: id,
    category: null,
    topic: '',
    class: '["9"]',
    _class: '9',
    subject: ['91', 'Mathematics'],
    topic_arr: [],
    question: `Question ${id}?`,
    answers: { a: `right ${id}`, b: `wrong b ${id}`, c: `wrong c ${id}`, d: `wrong d ${id}` },
    explanation: null,
    lang: 'en-US',
    img: null,
    ...fields,
  };
}

// A class record with the given question bank and account fields.
export function record({ mcqs = {}, user = {}, subjects } = {}) {
  return {
    _key: '9',
    user: {
      _key: '9',
      name: 'Class 9',
      class: '9',
      max: '4',
      country_name: 'Cameroon',
      zip: '+237',
      currency: 'FCFA',
      pub_name: 'Ngwa,Ewane,Fon',
      pub_shop: null,
      pub_city: 'Buea',
      pub_town: 'Buea,Limbe,Kumba,Tiko',
      pub_region: 'South West,Littoral',
      system: '1',
      school: [{ school_id: '15', school_name: 'GPS Molyko' }],
      country_exams: [],
      school_exams: [],
      ...user,
    },
    mates: [],
    assets_temp: {
      subjects: subjects || [
        { id: '91', name: 'Mathematics', admin_contact: '677445566' },
        { id: '92', name: 'English', admin_contact: null },
      ],
      adverts: [],
      notices: [],
      mcqs,
      notes: {},
      structurals: [],
      essays: [],
      videos: {},
    },
    assets_perm: { dictionary: [], partners: [], careers: [], tips: [], faqs: [], professions: [] },
    imgs: [{ name: '9001.jpg', file: PICTURE }],
  };
}

// Waits until the page loader and every dialog are gone.
export async function quiet(page) {
  await page.waitForFunction(() => !document.documentElement.classList.contains('with-modal-preloader') &&
    document.querySelectorAll('.dialog.modal-in').length === 0);
}

// Replaces the active class record (after start-up has stored its own) and other store keys.
export async function useRecord(page, active, entries = {}) {
  await page.waitForFunction(() => _store_generation('userData') > 0);
  await page.evaluate(async ({ active, entries }) => {
    await setItem('userData', active);
    for (const [key, value] of Object.entries(entries)) await setItem(key, value);
  }, { active, entries });
  await quiet(page);
}

// Opens the test view of `subject` and waits for its chooser.
export async function openChooser(page, subject = 'Mathematics') {
  await navigate(page, `/evaluation/${subject}/`, 'evaluation-page');
  await page.waitForSelector('.popup-zelu.modal-in');
  await settled(page);
  await quiet(page);
}

// Records every generateQuiz call (its questions' ids, topic, kind, tutor id), then runs it.
export async function spyOnRuns(page) {
  await page.evaluate(() => {
    window.runs = [];
    const original = window.generateQuiz;
    window.generateQuiz = function (questions, quiz, results, submit, subject, topic, tutor, category, tutor_id) {
      window.runs.push({
        ids: questions.map((q) => q.question_id), subject, topic, tutor: tutor ? tutor.id : null,
        category: category === undefined ? null : category, tutor_id: tutor_id === undefined ? null : tutor_id,
      });
      return original.apply(this, arguments);
    };
  });
}

// Picks a chooser row and waits until the test's blocks and "Mark Now" are shown.
export async function startTest(page, rowSelector) {
  await page.click(rowSelector);
  await page.waitForSelector('.evaluation-page #submit', { state: 'visible' });
  await quiet(page);
}

// Ticks choice `letter` of the question at `position`.
export async function answer(page, position, letter) {
  await page.check(`.evaluation-page input[name="question${position}"][value="${letter}"]`);
}

export async function markNow(page) {
  await page.click('.evaluation-page #submit');
  await page.waitForSelector('.popup-zelu-results.modal-in');
}

// The value of store key `key` once `check(value)` holds, polled from the test's side (a
// page-side wait does not wait for the store's promises).
export async function storeUntil(page, key, check, timeout = 10000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = (await readStore(page, key))[key];
    if (check(value)) return value;
    if (Date.now() > deadline) throw new Error(`"${key}" is still ${JSON.stringify(value)?.slice(0, 300)}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The newest score record of the fixture class, once the list holds `count` records.
export async function lastScore(page, count) {
  return (await storeUntil(page, 'uscore_status_9', (list) => list?.length === count)).at(-1);
}
