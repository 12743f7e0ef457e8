// The test view's two moments that the learner waits for, in headless Chromium against the
// served program: from a click on the mock mode row (a 50-question test) until "Mark Now" is
// on screen, and from a click on "Mark Now" until the verdict popup opens, with the program's
// own snapshot (bench/run.sh runs it on the shipped and on the full-size program); the floor,
// measured in the same run, is one read of the whole active record from the storage. Timers the views set on purpose (the
// loader's and dialogs' closing delays) are not on either path.
// Also timed: the results view opening on a score list of 1,000 records, from the navigation
// until its first page is drawn and until every row is (its loader's closing delay is not
// counted).
// Usage: node bench/assessment.mjs [repetitions]   (ZELU_BINARY picks another program)
import { launchBrowser, startServer } from '../tests/e2e/harness.mjs';
import { fillScoreList, leaveView, median, ms, openBenchApp, quiet, recordRead } from './lib/page.mjs';
import { markTest, startMockTest } from './lib/test-view.mjs';

const repetitions = Number(process.argv[2] || 7);
const SUBJECT = 'Mathematics';

// One test: open the test view, start the mock mode test, mark it, close the verdict and leave.
async function oneTest(page) {
  const start = await startMockTest(page, SUBJECT);
  const mark = await markTest(page);
  await page.click('.popup-zelu-results #psuedo-btn');
  await leaveView(page);
  return { start, mark };
}

// The results view, from the navigation: until its first page of rows is drawn (a frame drawn
// with rows in the marksheet), and until every row is in and drawn. The view draws its first
// page and then adds the other rows; with the pointer over the window, the browser lays out
// those rows before the next frame's callbacks run, so the first page's frame is timed by when
// the next frame began, not by when its callbacks ran.
async function openResults(page) {
  await quiet(page);
  const took = await page.evaluate(() => new Promise((resolve) => {
    const begin = performance.now();
    const times = {};
    const seen = new MutationObserver(() => {
      const body = document.querySelector('.results-page #userMarkTable tbody');
      if (!body || body.children.length === 0) return;
      if (!times.first) {
        times.first = true;
        window.afterFrame((nextFrame) => { times.first = nextFrame - begin; });
      }
      if (body.children.length < 1000) return;
      seen.disconnect();
      window.afterFrame(() => {
        const wait = () => (times.first === true ? requestAnimationFrame(wait) : resolve({ first: times.first, all: performance.now() - begin }));
        wait();
      });
    });
    seen.observe(document.body, { childList: true, subtree: true });
    mainView.router.navigate('/results/');
  }));
  await leaveView(page);
  return took;
}

async function scenario(browser, server, label) {
  const { page, context, errors } = await openBenchApp(browser, server);
  const size = await page.evaluate(async () => JSON.stringify(await getItem('userData')).length);
  await quiet(page);
  const floor = [];
  const starts = [];
  const marks = [];
  let questions = 0;
  await oneTest(page); // warm-up: the first visit also compiles the view's code
  for (let i = 0; i < repetitions; i += 1) {
    floor.push(await recordRead(page));
    const { start, mark } = await oneTest(page);
    questions = start.questions;
    starts.push(start.painted);
    marks.push(mark.painted);
  }
  await fillScoreList(page, [SUBJECT]);
  const results = [];
  const resultsAll = [];
  for (let i = 0; i < repetitions; i += 1) {
    const { first, all } = await openResults(page);
    results.push(first);
    resultsAll.push(all);
  }
  await context.close();
  if (errors.length) console.log(`  page errors: ${errors.join(' | ')}`);
  const read = median(floor);
  console.log(`${label}: active record ${(size / 1e6).toFixed(2)} MB, ${questions} questions, ${repetitions} runs (medians; min-max)`);
  console.log(`  floor, one read of the active record:  ${ms(read)}`);
  console.log(`  mock mode row -> "Mark Now" on screen: ${ms(median(starts))} (${ms(Math.min(...starts))}-${ms(Math.max(...starts))}), ${(median(starts) / read).toFixed(2)}x the floor; goal < 300 ms`);
  console.log(`  "Mark Now" -> verdict popup open:      ${ms(median(marks))} (${ms(Math.min(...marks))}-${ms(Math.max(...marks))}), ${(median(marks) / read).toFixed(2)}x the floor; goal < 100 ms`);
  console.log(`  results view, 1,000 records, first page drawn: ${ms(median(results))} (${ms(Math.min(...results))}-${ms(Math.max(...results))}), ${(median(results) / read).toFixed(2)}x the floor; goal < 400 ms`);
  console.log(`  results view, 1,000 records, every row drawn:  ${ms(median(resultsAll))}, ${(median(resultsAll) / read).toFixed(2)}x the floor`);
}

const server = await startServer();
const browser = await launchBrowser();
try {
  await scenario(browser, server, 'the program\'s own snapshot');
} finally {
  await browser.close();
  await server.stop();
}
