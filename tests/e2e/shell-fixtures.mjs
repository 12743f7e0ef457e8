// Small class records and a snapshot made of them, served in place of the shipped db.js, and
// a helper that opens the program and waits until its start-up has finished.
import { openApp } from './harness.mjs';

export const picture = 'data:image/jpg;base64,' + 'Q'.repeat(48);

// One class record of the snapshot's shape; `change(record)` adjusts it.
export function classRecord(key, change = () => {}) {
  const record = {
    _key: key,
    user: {
      _key: key,
      name: `Class ${key}`,
      email: '',
      number: '',
      class: key,
      class_memo: '7',
      class_public: `Class ${key}`,
      school: [{ school_id: '3', school_name: 'Hill Top School' }],
      gender_public: 'Girl',
      system: '2',
      system_public: 'Primary',
      system_memo: '4',
      student_memo: '9',
      country_name: 'Cameroon',
      zip: '+237',
      contact: '677000111',
    },
    mates: [{ id: '1', name: 'Mate', stats: [], school: 'Hill Top School' }],
    assets_temp: {
      subjects: [
        { id: '11', name: 'Mathematics' },
        { id: '12', name: 'English' },
      ],
      adverts: [],
      notices: [],
      mcqs: { Mathematics: [] },
      notes: { Mathematics: [] },
      structurals: [],
      essays: [],
      videos: { Mathematics: [] },
    },
    assets_perm: { dictionary: [], partners: [], careers: [], tips: [], faqs: [], professions: [] },
    imgs: [{ name: '1.jpg', file: picture }],
  };
  change(record);
  return record;
}

// The snapshot script for records keyed f1..f6, in the shipped file order.
export function snapshotScript(records) {
  const lines = ['f1', 'f2', 'f4', 'f3', 'f6', 'f5']
    .filter((key) => records[key])
    .map((key) => `${key}: ${JSON.stringify(records[key])},`);
  return `const students = {\n\n${lines.join('\n')}\n}\n`;
}

// Six fixture records; `changeF5` adjusts the start record.
export function fixtureSnapshot(changeF5 = () => {}) {
  const records = {};
  for (const n of [1, 2, 3, 4, 5, 6]) records[`f${n}`] = classRecord(String(n), n === 5 ? changeF5 : () => {});
  return records;
}

// Serves `records` as the content snapshot in this browser context.
export async function serveSnapshot(context, records) {
  const body = snapshotScript(records);
  await context.route('**/assets/js/db.js', (route) => route.fulfill({ contentType: 'application/javascript', body }));
}

// Resolves once `fn(arg)`, evaluated in the page, gives a truthy value; it may be async (the
// page's own waitForFunction does not wait for a promise). Polled from here, so a fake clock
// in the page does not hold it up.
export async function waitUntil(page, fn, arg, { timeout = 30000 } = {}) {
  const end = Date.now() + timeout;
  while (!(await page.evaluate(fn, arg))) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${fn}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Resolves once start-up has saved the copy of the start record and hidden the loader.
// With Playwright's clock installed, the clock is moved on past the loader's half second.
export async function startUpDone(page, { clock = false } = {}) {
  await waitUntil(page, async () => {
    const users = await getItem('users');
    return Array.isArray(users) && users.some((entry) => entry && 'quiz' in entry);
  });
  if (clock) await page.clock.runFor(600);
  await page.waitForFunction(() => !document.documentElement.classList.contains('with-modal-preloader'));
}

// Opens the program on the fixture snapshot and waits for the end of start-up.
export async function openOnFixture(program, { records = fixtureSnapshot(), ...options } = {}) {
  const beforeLoad = options.beforeLoad;
  const opened = await openApp(program.browser, program.server, {
    ...options,
    beforeLoad: async (context) => {
      await serveSnapshot(context, records);
      if (beforeLoad) await beforeLoad(context);
    },
  });
  await startUpDone(opened.page, { clock: options.clock });
  return opened;
}

// A started program whose start-up timers have all run out, on a fake clock that moves only
// when the test moves it.
export async function openQuiet(program, options = {}) {
  const opened = await openOnFixture(program, { ...options, clock: true });
  await opened.page.clock.runFor(200000);
  await opened.page.clock.pauseAt(await opened.page.evaluate(() => Date.now() + 1000));
  await opened.page.evaluate(() => app.dialog.close());
  return opened;
}

// Whether the page loader covers the view.
export function loaderShown(page) {
  return page.evaluate(() => document.documentElement.classList.contains('with-modal-preloader'));
}

// The titles and texts of the dialogs open now (the one on top first).
export function openDialogs(page) {
  return page.evaluate(() => [...document.querySelectorAll('.dialog.modal-in')].map((dialog) => ({
    title: dialog.querySelector('.dialog-title')?.textContent ?? null,
    text: dialog.querySelector('.dialog-text')?.innerHTML ?? null,
  })));
}

// Logs every read and write the store makes in IndexedDB, in the order they reach it, as
// "get <key>" / "set <key>" in window.storeLog.
export function watchStore(context) {
  return context.addInitScript(() => {
    window.storeLog = [];
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (value, key) {
      window.storeLog.push(`set ${key}`);
      return put.apply(this, arguments);
    };
    const get = IDBObjectStore.prototype.get;
    IDBObjectStore.prototype.get = function (key) {
      window.storeLog.push(`get ${key}`);
      return get.apply(this, arguments);
    };
  });
}
