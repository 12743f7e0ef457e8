// Where a view's opening time goes: records Chromium's performance trace (through the DevTools
// protocol) of one opening and prints where the renderer main thread spent it
// (bench/trace/summary.mjs). Not part of `bench/run.sh`.
//   results, statistics: with a score list of 1,000 records, from the navigation to the view
//     until the first frame that shows a row of its marksheet is drawn;
//   results-all: the same until the frame that shows all 1,000 rows of the results view is drawn;
//   notes: the first opening of the topic cards after the active record was grown to 5 MB, as
//     bench/notes.mjs times it (every card in, every picture decoded and drawn);
//   mark: "Mark Now" on the 50-question mock mode test of Mathematics (after one test marked
//     before, as bench/assessment.mjs does), until the verdict popup's frame is drawn.
//   node bench/trace/view.mjs results|results-all|statistics|notes|mark [trace.json]   (ZELU_BINARY picks another program)
import { writeFileSync } from 'node:fs';
import { launchBrowser, settled, startServer } from '../../tests/e2e/harness.mjs';
import { largestSubject, openNotes } from '../lib/notes.mjs';
import { fillScoreList, growActiveRecord, leaveView, openBenchApp, quiet } from '../lib/page.mjs';
import { markTest, startMockTest } from '../lib/test-view.mjs';
import { mainThread, printSummary, startTrace } from './summary.mjs';

const view = process.argv[2] || 'results';
const SUBJECTS = ['Mathematics', 'English', 'French', 'Science', 'Social Studies', 'Health Education'];

// Opens the results or statistics view; resolves when a frame showing `rows` rows is drawn.
function openMarksheet(marksheet, rows) {
  return async (page) => {
    await fillScoreList(page, SUBJECTS);
    await page.waitForFunction(() => !document.documentElement.classList.contains('with-modal-preloader'));
    return async () => {
      const took = await page.evaluate(({ marksheet, rows }) => new Promise((resolve) => {
        performance.mark('view-start');
        const begin = performance.now();
        const seen = new MutationObserver(() => {
          if (document.querySelectorAll(`.${marksheet}-page #userMarkTable tbody tr`).length < rows) return;
          seen.disconnect();
          window.afterFrame(() => { performance.mark('view-drawn'); resolve(performance.now() - begin); });
        });
        seen.observe(document.body, { childList: true, subtree: true });
        mainView.router.navigate(`/${marksheet}/`);
      }), { marksheet, rows });
      await settled(page);
      return `${marksheet} view, 1,000 records: ${rows === 1 ? 'first row' : 'every row'} drawn after ${took.toFixed(0)} ms`;
    };
  };
}

async function openNoteCards(page) {
  await growActiveRecord(page, 5e6);
  await quiet(page);
  const { subject, count, pictures } = await largestSubject(page);
  return async () => {
    const took = await openNotes(page, subject, count);
    return `notes of "${subject}", ${count} cards, ${pictures} pictures, first opening after the record changed: ${took.toFixed(0)} ms`;
  };
}

async function markMockTest(page) {
  await startMockTest(page, 'Mathematics');
  await markTest(page);
  await page.click('.popup-zelu-results #psuedo-btn');
  await leaveView(page);
  const { questions } = await startMockTest(page, 'Mathematics');
  return async () => {
    const { painted } = await markTest(page);
    return `"Mark Now" on ${questions} questions: verdict popup drawn after ${painted.toFixed(0)} ms`;
  };
}

const openers = {
  notes: openNoteCards, mark: markMockTest,
  results: openMarksheet('results', 1), 'results-all': openMarksheet('results', 1000), statistics: openMarksheet('statistics', 1),
};
const server = await startServer();
const browser = await launchBrowser();
try {
  const { page, context } = await openBenchApp(browser, server);
  const open = await openers[view](page);
  const trace = await startTrace(page);
  const what = await open();
  const events = await trace.stop();
  if (process.argv[3]) writeFileSync(process.argv[3], JSON.stringify({ traceEvents: events }));
  await context.close();
  const main = mainThread(events)[0];
  const mark = (name) => events.find((e) => e.name === name && e.pid === main.pid).ts;
  console.log(what);
  printSummary(events, mark('view-start'), mark('view-drawn'), { base: server.url, longTask: 10 });
} finally {
  await browser.close();
  await server.stop();
}
