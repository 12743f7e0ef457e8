// Where a view's opening time goes: records Chromium's performance trace (through the DevTools
// protocol) of one opening and prints where the renderer main thread spent it
// (bench/trace/summary.mjs). Not part of `bench/run.sh`.
//   results, statistics: with a score list of 1,000 records, from the navigation to the view
//     until the first frame that shows a row of its marksheet is drawn;
//   notes: the first opening of the topic cards after the active record was grown to 5 MB, as
//     bench/notes.mjs times it (every card in, every picture decoded and drawn).
//   node bench/trace/view.mjs results|statistics|notes [trace.json]   (ZELU_BINARY picks another program)
import { writeFileSync } from 'node:fs';
import { launchBrowser, settled, startServer } from '../../tests/e2e/harness.mjs';
import { largestSubject, openNotes } from '../lib/notes.mjs';
import { fillScoreList, growActiveRecord, openBenchApp, quiet } from '../lib/page.mjs';
import { mainThread, printSummary, startTrace } from './summary.mjs';

const view = process.argv[2] || 'results';
const SUBJECTS = ['Mathematics', 'English', 'French', 'Science', 'Social Studies', 'Health Education'];

// Opens the results or statistics view; resolves when a frame showing a row is drawn.
async function openMarksheet(page) {
  await fillScoreList(page, SUBJECTS);
  await page.waitForFunction(() => !document.documentElement.classList.contains('with-modal-preloader'));
  return async () => {
    const took = await page.evaluate((view) => new Promise((resolve) => {
      performance.mark('view-start');
      const begin = performance.now();
      const seen = new MutationObserver(() => {
        if (!document.querySelector(`.${view}-page #userMarkTable tbody tr td`)) return;
        seen.disconnect();
        window.afterFrame(() => { performance.mark('view-drawn'); resolve(performance.now() - begin); });
      });
      seen.observe(document.body, { childList: true, subtree: true });
      mainView.router.navigate(`/${view}/`);
    }), view);
    await settled(page);
    return `${view} view, 1,000 records: first row drawn after ${took.toFixed(0)} ms`;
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

const server = await startServer();
const browser = await launchBrowser();
try {
  const { page, context } = await openBenchApp(browser, server);
  const open = view === 'notes' ? await openNoteCards(page) : await openMarksheet(page);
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
