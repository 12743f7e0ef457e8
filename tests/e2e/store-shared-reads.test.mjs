// Reads of one key issued together share one read of the storage, each reader getting its own
// copy; a write issued between two reads keeps them apart, so the second sees the write. What
// the store wrote in this run (the records start-up stores, a class switch, any setItem) is read
// from memory until its key is written again, each reader with its own copy.
import test from 'node:test';
import assert from 'node:assert/strict';
import { openApp, useProgram } from './harness.mjs';
import { startUpDone, watchStore } from './shell-fixtures.mjs';

const program = useProgram(test);

test('reads of a key issued together read the storage once and hand out separate copies', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server, { beforeLoad: watchStore });
  const outcome = await page.evaluate(async () => {
    // Start-up's own reads and writes go on beside this: only the key of the test is followed.
    // The value is in the storage from before (not written by the store in this run).
    await localforage.setItem('shared', { list: [1, 2], text: 'a' });
    window.storeLog.length = 0;
    const first = getItem('shared');
    const second = getItem('shared');
    const third = getItem('shared');
    // The first reader changes its value as soon as it has it.
    first.then((value) => { value.list.push(99); value.text = 'changed'; });
    const values = await Promise.all([first, second, third]);
    const together = window.storeLog.filter((entry) => entry.endsWith(' shared'));

    window.storeLog.length = 0;
    const before = getItem('shared');
    const given = { list: [3], text: 'b' };
    const written = setItem('shared', given);
    const after = getItem('shared');
    const apart = [await before, await after];
    // Neither the caller's value nor what the write gives back is what later reads get.
    given.list.push(8);
    (await written).text = 'changed';
    apart[1].list.push(9);
    const later = await getItem('shared');
    const apartLog = window.storeLog.filter((entry) => entry.endsWith(' shared'));
    const stored = await localforage.getItem('shared');
    return { together, values, apartLog, apart, later, stored };
  });
  assert.deepEqual(outcome.together, ['get shared']);
  assert.deepEqual(outcome.values, [
    { list: [1, 2, 99], text: 'changed' }, { list: [1, 2], text: 'a' }, { list: [1, 2], text: 'a' },
  ]);
  // After the store's own write, reads are answered from memory.
  assert.deepEqual(outcome.apartLog, ['get shared', 'set shared']);
  assert.deepEqual(outcome.apart, [{ list: [1, 2], text: 'a' }, { list: [3, 9], text: 'b' }]);
  assert.deepEqual(outcome.later, { list: [3], text: 'b' });
  assert.deepEqual(outcome.stored, { list: [3], text: 'b' });
  assert.deepEqual(errors, []);
  await context.close();
});

test('the records start-up stored are read from memory, each reader with its own copy, until written again', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server, { beforeLoad: watchStore });
  await startUpDone(page);
  const outcome = await page.evaluate(async () => {
    const same = (value, record) => JSON.stringify(value) === JSON.stringify(record);
    window.storeLog.length = 0;
    // The first reader spoils its copy at once.
    const first = await userData();
    first.user.name = 'changed';
    first.imgs.length = 0;
    const [second, users] = await Promise.all([userData(), getItem('users')]);
    const fromMemory = window.storeLog.slice();
    // A class switch: the next reads see the new record, still from memory.
    window.storeLog.length = 0;
    setItem('userData', students.f2);
    const switched = await userData();
    const afterSwitch = window.storeLog.slice();
    const picture = await get_img(students.f2.imgs[0].name);
    return {
      fromMemory,
      second: same(second, students.f5),
      users: users.map((entry) => entry._key),
      afterSwitch,
      switched: same(switched, students.f2),
      picture: picture === students.f2.imgs[0].file,
    };
  });
  assert.deepEqual(outcome.fromMemory, []);
  assert.equal(outcome.second, true);
  assert.deepEqual(outcome.users, ['1', '2', '4', '3', '6', '5']);
  assert.deepEqual(outcome.afterSwitch, ['set userData']);
  assert.equal(outcome.switched, true);
  assert.equal(outcome.picture, true);
  assert.deepEqual(errors, []);
  await context.close();
});
