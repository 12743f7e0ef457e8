// The maths teaser driven through its prompts. Math.random is a seeded generator in the page;
// a test may queue exact draws ahead of it (operator, first operand, second operand) to ask a
// chosen sum.
import test from 'node:test';
import assert from 'node:assert/strict';
import { navigate, readStore, useProgram } from './harness.mjs';
import { fixtureSnapshot, openOnFixture } from './shell-fixtures.mjs';
import { quiet, storeUntil } from './assessment-fixtures.mjs';

const program = useProgram(test);

// The fixture's start record: user.system "2", user._key "5".
const HISTORY = 'games_math_2_5';

const seededRandom = () => {
  let seed = 20250115;
  const queued = [];
  window.queueDraws = (values) => queued.push(...values);
  Math.random = () => {
    if (queued.length) return queued.shift();
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
};

// The draws that ask `a op b` at a level whose operand bound is `bound` and operator list
// `operators`.
const draws = (a, op, b, bound, operators) => [
  (operators.indexOf(op) + 0.5) / operators.length, (a + 0.5) / bound, (b + 0.5) / bound,
];
const LEVEL2 = [50, ['+', '-', '*']];
const LEVEL3 = [99, ['+', '-', '*', '/']];

async function openTeaser(locale = 'en-US') {
  const opened = await openOnFixture(program, {
    records: fixtureSnapshot(),
    locale,
    clock: true,
    beforeLoad: (context) => context.addInitScript(seededRandom),
  });
  await navigate(opened.page, '/zelu-games/', 'zelu-games-page');
  await opened.page.clock.runFor(1100);
  await quiet(opened.page);
  return opened;
}

// The next prompt not yet read: its title, level line, extra line and sum.
async function nextPrompt(page) {
  await page.waitForSelector('.dialog.modal-in:not([data-read]) .maths-teaser-style');
  return page.evaluate(() => {
    const dialog = document.querySelector('.dialog.modal-in:not([data-read])');
    dialog.dataset.read = 'yes';
    const lines = [...dialog.querySelectorAll('.dialog-text > div')].map((div) => div.textContent);
    return {
      title: dialog.querySelector('.dialog-title').textContent,
      level: dialog.querySelector('.dialog-text .text-color-red').textContent,
      bold: dialog.querySelector('.dialog-text .text-color-red b').textContent,
      lines,
      sum: dialog.querySelector('.maths-teaser-style').textContent,
    };
  });
}

// The answer the game must accept: the value rounded half up.
function expected(sum) {
  const [a, op, b] = sum.split(' ');
  const x = Number(a), y = Number(b);
  const value = { '+': x + y, '-': x - y, '*': x * y, '/': x / y }[op];
  return Math.floor(value + 0.5);
}

// Types into the open prompt and presses OK (or Cancel).
async function reply(page, typed, button = 'OK') {
  const dialog = page.locator('.dialog.modal-in[data-read]');
  await dialog.locator('.dialog-input').fill(typed);
  await dialog.locator('.dialog-button', { hasText: button }).click();
}

// The title of the spinner dialog that follows an answer.
async function verdict(page) {
  const dialog = page.locator('.dialog.modal-in:not([data-read]) .dialog-title');
  await dialog.waitFor();
  return dialog.textContent();
}

// Answers the next question right; gives the prompt it answered.
async function answerRight(page, score) {
  const prompt = await nextPrompt(page);
  await reply(page, String(expected(prompt.sum)));
  assert.equal(await verdict(page), `Nice one! You scored ${score}`);
  await page.clock.runFor(2100);
  return prompt;
}

test('levels follow the score: additions below 10 for ten answers, then level 1 at 10, 2 at 25, 3 from 50 on and still 3 at 75', async () => {
  const { page, context, errors } = await openTeaser();
  assert.equal(await page.textContent('.start-teaser'), 'Start Teaser');
  assert.equal(await page.textContent('.zelu-games-page .page-title'), 'Zelu Brain Teasers');
  await page.click('#start-maths');
  const levels = [];
  for (let score = 1; score <= 76; score += 1) {
    // Draws queued now are taken by the question that answering this one asks.
    if (score === 29) await page.evaluate((d) => window.queueDraws(d), draws(3, '-', 9, ...LEVEL2));
    if (score === 59) await page.evaluate((d) => window.queueDraws(d), [...draws(8, '/', 3, ...LEVEL3), ...draws(7, '/', 2, ...LEVEL3)]);
    if (score === 61) await page.evaluate((d) => window.queueDraws(d), [...draws(5, '/', 0, ...LEVEL3), (4.5 / 99)]);
    const prompt = await answerRight(page, score);
    assert.equal(prompt.title, 'Zelu Brain Teaser');
    assert.equal(prompt.level, `Level ${prompt.bold}`);
    levels.push(Number(prompt.bold.slice(0, -1)));
    const [a, op, b] = prompt.sum.split(' ');
    const level = levels.at(-1);
    assert.deepEqual(prompt.lines.slice(1, -1), level === 3 ? ['(Round to the nearest interger)'] : [], prompt.sum);
    assert.ok(['+', '-', '*', '/'].slice(0, level + 1).includes(op), prompt.sum);
    assert.ok(Number(a) < [10, 25, 50, 99][level] && Number(b) < [10, 25, 50, 99][level], prompt.sum);
    if (op === '/') assert.notEqual(Number(b), 0);
    if (score === 30) assert.deepEqual([prompt.sum, expected(prompt.sum)], ['3 - 9', -6]);
    if (score === 60) assert.deepEqual([prompt.sum, expected(prompt.sum)], ['8 / 3', 3]);
    if (score === 61) assert.deepEqual([prompt.sum, expected(prompt.sum)], ['7 / 2', 4]);
    if (score === 62) assert.equal(prompt.sum, '5 / 4');
  }
  // Question n is asked at the score n - 1.
  const wanted = levels.map((_, n) => (n >= 50 ? 3 : n >= 25 ? 2 : n >= 10 ? 1 : 0));
  assert.deepEqual(levels, wanted);
  assert.ok(levels.slice(0, 10).every((level) => level === 0));
  // Nothing is stored while the game goes on.
  assert.equal((await readStore(page, HISTORY))[HISTORY], null);
  assert.deepEqual(errors, []);
  await context.close();
});

test('typed answers: blank matches 0, surrounding blanks and 7.0 match 7, text that is no number is a wrong answer', async () => {
  const { page, context, errors } = await openTeaser();
  await page.evaluate((d) => window.queueDraws(d), [...draws(0, '+', 0, 10, ['+']), ...draws(3, '+', 4, 10, ['+']), ...draws(2, '+', 2, 10, ['+'])]);
  await page.click('#start-maths');
  for (const [sum, typed, after] of [['0 + 0', '', 'Nice one! You scored 1'], ['3 + 4', '  7.0 ', 'Nice one! You scored 2'], ['2 + 2', 'four', 'Wrong Answer']]) {
    const prompt = await nextPrompt(page);
    assert.equal(prompt.sum, sum);
    await reply(page, typed);
    assert.equal(await verdict(page), after);
    await page.clock.runFor(2100);
  }
  const history = await storeUntil(page, HISTORY, (list) => list?.length === 1);
  assert.equal(history[0].score, 2);
  assert.equal(await page.locator('.dialog.modal-in').count(), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test('cancel after five right answers shows Wrong Answer : 5 and stores 5 with the time text; a new game starts again at 0 and is appended', async () => {
  const { page, context, errors } = await openTeaser('fr-FR');
  assert.equal(await page.textContent('.start-teaser'), 'Commencer le jeu');
  await page.click('#start-maths');
  for (let score = 1; score <= 5; score += 1) {
    const prompt = await nextPrompt(page);
    await reply(page, String(expected(prompt.sum)));
    assert.equal(await verdict(page), `Bien joué ! Vous avez obtenu ${score}`);
    await page.clock.runFor(2100);
  }
  await nextPrompt(page);
  const end = new Date(2025, 0, 15, 9, 5, 7);
  await page.clock.setFixedTime(end);
  await reply(page, '', 'Cancel');
  assert.equal(await verdict(page), 'Mauvaise réponse : 5');
  let history = await storeUntil(page, HISTORY, (list) => list?.length === 1);
  assert.deepEqual(history, [{ time: '9:5:7 1/15/2025', score: 5, timestamp: end.getTime() }]);

  await page.clock.runFor(5000);
  await quiet(page);
  await page.click('#start-maths');
  const first = await nextPrompt(page);
  assert.equal(first.level, 'Level 0.');
  await reply(page, String(expected(first.sum) + 1));
  history = await storeUntil(page, HISTORY, (list) => list?.length === 2);
  assert.deepEqual(history.map((game) => game.score), [5, 0]);
  assert.deepEqual(errors, []);
  await context.close();
});
