// What the view benchmarks share: figures, the page's quiet moments, the 5 MB active record, a
// 1,000-record score list and the floor every figure is set against (one read of the whole
// active record from the storage).

import { goBack, openApp, settled } from '../../tests/e2e/harness.mjs';

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
export const ms = (value) => `${value.toFixed(1)} ms`;

// In the page: runs `then` once the next frame, with everything changed so far, is drawn. It
// gets the time the frame after that one began: the drawn frame was done by then, even when
// work queued behind it (a layout the browser does before the next frame's callbacks) delays
// `then` itself.
export const AFTER_FRAME = 'window.afterFrame = (then) => requestAnimationFrame(() => requestAnimationFrame(then));';

// Waits until every store operation issued so far has completed and no loader or dialog shows.
export async function quiet(page) {
  await page.evaluate(() => getItem('bench-settle'));
  await page.waitForFunction(() => !document.documentElement.classList.contains('with-modal-preloader') &&
    document.querySelectorAll('.dialog.modal-in').length === 0);
}

// Opens the program for a view benchmark: `afterFrame` in the page, start-up's snapshot stored
// and the page quiet. A full-size snapshot on a busy machine takes longer to load than a test
// allows, hence the long default timeout.
export async function openBenchApp(browser, server) {
  const opened = await openApp(browser, server, { beforeLoad: (context) => {
    context.setDefaultTimeout(180000);
    return context.addInitScript(AFTER_FRAME);
  } });
  await opened.page.waitForFunction(() => _store_generation('userData') > 0);
  await quiet(opened.page);
  return opened;
}

// Leaves the view a benchmark opened, once its transition and its store work are over.
export async function leaveView(page) {
  await settled(page);
  await quiet(page);
  await goBack(page);
}

// Grows the active record's picture list (copies of its own pictures) to `bytes` of JSON.
export async function growActiveRecord(page, bytes) {
  return page.evaluate(async (target) => {
    const record = await getItem('userData');
    let size = JSON.stringify(record).length;
    for (let i = 0; size < target; i += 1) {
      const picture = record.imgs[i % record.imgs.length];
      const copy = { name: `${8000000 + i}.jpg`, file: picture.file };
      record.imgs.push(copy);
      size += JSON.stringify(copy).length + 1;
    }
    await setItem('userData', record);
    return size;
  }, bytes);
}

// Stores a score list of 1,000 records for the active class, like the ones marking files, spread
// over `subjects` (each record seven subjects on from the one before), an hour apart.
export async function fillScoreList(page, subjects) {
  await page.evaluate(async (subjects) => {
    const record = await getItem('userData');
    const scores = Array.from({ length: 1000 }, (_, i) => ({
      _numerical_order: i + 1, _date: Date.now() - i * 3600000, subject: subjects[(i * 7) % subjects.length],
      topic: `Topic ${i % 37}: Lesson ${i % 5}`,
      report: { correct: ['1'], class: record.user.class, wrong: [{ qn_id: '2', u_ans: 'b' }], percentage: ((i * 37) % 101).toFixed(2),
        date: new Date(), time: '0  :  4  :  12', _numerical_order: i + 1, qns: ['1', '2'] },
    }));
    await setItem(`uscore_status_${record._key}`, scores);
  }, subjects);
}

// One read of the whole active record from the storage, timed in the page once the store has
// nothing else to do. Straight from localForage: the store answers reads of the record that
// start-up wrote from memory.
export async function recordRead(page) {
  return page.evaluate(async () => {
    await getItem('bench-settle');
    const start = performance.now();
    await localforage.getItem('userData');
    return performance.now() - start;
  });
}
