// What the view benchmarks share: figures, the page's quiet moments, the 5 MB active record
// and the floor every figure is set against (one read of the whole active record from the storage).

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
export const ms = (value) => `${value.toFixed(1)} ms`;

// In the page: runs `then` once the next frame, with everything changed so far, is drawn.
export const AFTER_FRAME = 'window.afterFrame = (then) => requestAnimationFrame(() => requestAnimationFrame(then));';

// Waits until every store operation issued so far has completed and no loader or dialog shows.
export async function quiet(page) {
  await page.evaluate(() => getItem('bench-settle'));
  await page.waitForFunction(() => !document.documentElement.classList.contains('with-modal-preloader') &&
    document.querySelectorAll('.dialog.modal-in').length === 0);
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
