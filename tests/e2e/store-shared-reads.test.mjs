// Reads of one key issued together share one read of the storage, each reader getting its own
// copy; a write issued between two reads keeps them apart, so the second sees the write.
import test from 'node:test';
import assert from 'node:assert/strict';
import { openApp, useProgram } from './harness.mjs';
import { watchStore } from './shell-fixtures.mjs';

const program = useProgram(test);

test('reads of a key issued together read the storage once and hand out separate copies', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server, { beforeLoad: watchStore });
  const outcome = await page.evaluate(async () => {
    // Start-up's own reads and writes go on beside this: only the key of the test is followed.
    await setItem('shared', { list: [1, 2], text: 'a' });
    storeLog.length = 0;
    const first = getItem('shared');
    const second = getItem('shared');
    const third = getItem('shared');
    // The first reader changes its value as soon as it has it.
    first.then((value) => { value.list.push(99); value.text = 'changed'; });
    const values = await Promise.all([first, second, third]);
    const together = storeLog.filter((entry) => entry.endsWith(' shared'));

    storeLog.length = 0;
    const before = getItem('shared');
    setItem('shared', { list: [3], text: 'b' });
    const after = getItem('shared');
    const apart = [await before, await after];
    // A read issued once the earlier one is over reads the storage again.
    const later = await getItem('shared');
    return { together, values, apartLog: storeLog.filter((entry) => entry.endsWith(' shared')), apart, later };
  });
  assert.deepEqual(outcome.together, ['get shared']);
  assert.deepEqual(outcome.values, [
    { list: [1, 2, 99], text: 'changed' }, { list: [1, 2], text: 'a' }, { list: [1, 2], text: 'a' },
  ]);
  assert.deepEqual(outcome.apartLog, ['get shared', 'set shared', 'get shared', 'get shared']);
  assert.deepEqual(outcome.apart, [{ list: [1, 2], text: 'a' }, { list: [3], text: 'b' }]);
  assert.deepEqual(outcome.later, { list: [3], text: 'b' });
  assert.deepEqual(errors, []);
  await context.close();
});
