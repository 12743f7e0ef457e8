// The content snapshot in the store: what start-up leaves in `users` and `userData`, the
// picture lookup `get_img`, and the saved copy written by `backup_user_data`.
import test from 'node:test';
import assert from 'node:assert/strict';
import { openApp, readStore, seedStore, useProgram } from './harness.mjs';

const program = useProgram(test);

const template = 'img/template.jpg';

// Opens the program and waits until start-up has loaded the snapshot and saved the copy of
// the start record (the f5 entry of `users` then has no `imgs`).
async function startedApp() {
  const opened = await openApp(program.browser, program.server);
  await opened.page.evaluate(async () => {
    for (let tries = 0; tries < 200; tries += 1) {
      const users = await getItem('users');
      if (Array.isArray(users) && users.length === 6 && users[5] && !('imgs' in users[5])) return;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error('start-up did not load the snapshot and save the copy of the start record');
  });
  return opened;
}

test('start-up stores every class record in snapshot order and makes f5 the active record', async () => {
  const { page, context, errors } = await startedApp();
  const state = await page.evaluate(async () => {
    const users = await getItem('users');
    const active = await getItem('userData');
    return {
      snapshotKeys: Object.keys(students),
      userKeys: users.map((record) => record._key),
      untouched: users.slice(0, 5).map((record, i) => JSON.stringify(record) === JSON.stringify(Object.values(students)[i])),
      activeIsF5: JSON.stringify(active) === JSON.stringify(students.f5),
      startCopy: users[5],
      f5: { user: students.f5.user, assets_temp: students.f5.assets_temp, assets_perm: students.f5.assets_perm },
    };
  });
  assert.deepEqual(state.snapshotKeys, ['f1', 'f2', 'f4', 'f3', 'f6', 'f5']);
  assert.deepEqual(state.userKeys, ['1', '2', '4', '3', '6', '5']);
  assert.deepEqual(state.untouched, [true, true, true, true, true]);
  assert.equal(state.activeIsF5, true);
  // The start record's entry is its saved copy: no score list or pledge exist yet.
  assert.deepEqual(Object.keys(state.startCopy), ['_key', 'user', 'assets_perm', 'assets_temp', 'career', 'quiz']);
  assert.deepEqual(state.startCopy, { _key: '5', ...state.f5, career: null, quiz: null });
  assert.deepEqual(errors, []);
  await context.close();
});

test('get_img resolves picture names against the record under userData', async () => {
  const { page, context } = await startedApp();
  const shortFile = 'data:image/jpg;base64,' + 'A'.repeat(13); // 35 characters
  const longFile = shortFile + 'A'; // 36 characters
  const cases = [
    { name: 'empty name', record: 'f5', ask: '', want: template },
    { name: 'absent name', record: 'f5', ask: null, want: template },
    { name: 'unknown name', record: 'f5', ask: '9999.jpg', want: template },
    { name: 'matching name', record: 'f5', ask: 'first', want: 'first file' },
    { name: 'record without imgs', record: { _key: '5', user: {} }, ask: '5001.jpg', want: undefined },
    { name: 'record without imgs, empty name', record: { _key: '5' }, ask: '', want: template },
    { name: 'file of 35 characters', record: { imgs: [{ name: 'a.jpg', file: shortFile }] }, ask: 'a.jpg', want: template },
    { name: 'file of 36 characters', record: { imgs: [{ name: 'a.jpg', file: longFile }] }, ask: 'a.jpg', want: longFile },
    { name: 'empty file', record: { imgs: [{ name: 'a.jpg', file: '' }] }, ask: 'a.jpg', want: template },
    {
      name: 'first of two entries with the name',
      record: { imgs: [{ name: 'a.jpg', file: longFile }, { name: 'a.jpg', file: longFile + 'B' }] },
      ask: 'a.jpg',
      want: longFile,
    },
  ];
  const results = await page.evaluate(async (all) => {
    const out = [];
    for (const c of all) {
      // Not awaited: the lookup must still see this record.
      setItem('userData', c.record === 'f5' ? students.f5 : c.record);
      const ask = c.ask === 'first' ? students.f5.imgs[0].name : c.ask;
      const got = await get_img(ask);
      out.push(c.want === 'first file' ? got === students.f5.imgs[0].file : got);
    }
    return out;
  }, cases);
  cases.forEach((c, i) => {
    assert.deepEqual(results[i], c.want === 'first file' ? true : c.want, c.name);
  });
  await context.close();
});

test('get_img reads the store once per version of the active record', async () => {
  const { page, context } = await startedApp();
  const counts = await page.evaluate(async () => {
    let reads = 0;
    const read = localforage.getItem.bind(localforage);
    localforage.getItem = (key, ...rest) => {
      if (key === 'userData') reads += 1;
      return read(key, ...rest);
    };
    const names = students.f5.imgs.map((img) => img.name);
    const first = await Promise.all(names.map((name) => get_img(name)));
    const again = await Promise.all(names.map((name) => get_img(name)));
    const readsBefore = reads;
    // A new active record: the next lookups must see it, with at most one more read.
    await setItem('userData', { _key: '5', imgs: [{ name: names[0], file: 'data:image/jpg;base64,' + 'Z'.repeat(40) }] });
    const afterWrite = await Promise.all([get_img(names[0]), get_img(names[1])]);
    localforage.getItem = read;
    return {
      pictures: names.length,
      allFound: first.every((file, i) => file === students.f5.imgs[i].file),
      sameAgain: again.every((file, i) => file === first[i]),
      readsBefore,
      readsAfter: reads,
      afterWrite,
    };
  });
  assert.ok(counts.pictures > 1);
  assert.equal(counts.allFound, true);
  assert.equal(counts.sameAgain, true);
  assert.ok(counts.readsBefore <= 1, `${counts.readsBefore} reads of userData for ${counts.pictures * 2} lookups`);
  // The new record comes from the store's memory of its own write, or from one more read.
  assert.ok(counts.readsAfter <= counts.readsBefore + 1);
  assert.deepEqual(counts.afterWrite, ['data:image/jpg;base64,' + 'Z'.repeat(40), template]);
  await context.close();
});

test('backup_user_data replaces the active class entries with the saved copy', async () => {
  const { page, context } = await startedApp();
  const scores = [{ subject: 'Mathematics', topic: 'Fractions', report: { percentage: '75.00' } }];
  await page.evaluate(() => {
    const users = Object.values(students);
    // The f5 record twice: both entries are replaced, in place.
    return setItem('users', [users[5], ...users.slice(0, 5), users[5]]);
  });
  await seedStore(page, { career_pledge_5: 'Engineering', uscore_status_5: scores });
  await page.evaluate(() => setItem('userData', students.f5));
  await page.evaluate(() => backup_user_data());
  const { users } = await readStore(page, 'users');
  const expected = await page.evaluate(() => ({
    copy: { _key: '5', user: students.f5.user, assets_perm: students.f5.assets_perm, assets_temp: students.f5.assets_temp },
    others: Object.values(students).slice(0, 5),
  }));
  assert.deepEqual(users.map((u) => u._key), ['5', '1', '2', '4', '3', '6', '5']);
  for (const saved of [users[0], users[6]]) {
    assert.deepEqual(Object.keys(saved), ['_key', 'user', 'assets_perm', 'assets_temp', 'career', 'quiz']);
    assert.deepEqual(saved, { ...expected.copy, career: 'Engineering', quiz: scores });
  }
  assert.deepEqual(users.slice(1, 6), expected.others);

  // Another active class: only its entry changes, and the copy carries that class's lists.
  await page.evaluate(() => setItem('userData', students.f2));
  await page.evaluate(() => backup_user_data());
  const after = (await readStore(page, 'users')).users;
  assert.deepEqual(Object.keys(after[2]), ['_key', 'user', 'assets_perm', 'assets_temp', 'career', 'quiz']);
  assert.equal(after[2]._key, '2');
  assert.equal(after[2].career, null);
  assert.equal(after[2].quiz, null);
  assert.deepEqual(after[0], users[0]);
  assert.ok('imgs' in after[1] && 'mates' in after[1], 'class 1 keeps its full record');
  await context.close();
});
