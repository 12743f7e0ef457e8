// Where a view's opening time goes, with a score list of 1,000 records: records Chromium's
// performance trace (through the DevTools protocol) from the navigation to the view until the
// first frame that shows a row of its marksheet is drawn, and prints where the renderer main
// thread spent it (bench/trace/summary.mjs). Not part of `bench/run.sh`.
//   node bench/trace/view.mjs results|statistics [trace.json]   (ZELU_BINARY picks another program)
import { writeFileSync } from 'node:fs';
import { launchBrowser, settled, startServer } from '../../tests/e2e/harness.mjs';
import { fillScoreList, openBenchApp } from '../lib/page.mjs';
import { mainThread, printSummary, startTrace } from './summary.mjs';

const view = process.argv[2] || 'results';
const SUBJECTS = ['Mathematics', 'English', 'French', 'Science', 'Social Studies', 'Health Education'];

const server = await startServer();
const browser = await launchBrowser();
try {
  const { page, context } = await openBenchApp(browser, server);
  await fillScoreList(page, SUBJECTS);
  await page.waitForFunction(() => !document.documentElement.classList.contains('with-modal-preloader'));
  const trace = await startTrace(page);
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
  const events = await trace.stop();
  if (process.argv[3]) writeFileSync(process.argv[3], JSON.stringify({ traceEvents: events }));
  await context.close();
  const main = mainThread(events)[0];
  const mark = (name) => events.find((e) => e.name === name && e.pid === main.pid).ts;
  console.log(`${view} view, 1,000 records: first row drawn after ${took.toFixed(0)} ms`);
  printSummary(events, mark('view-start'), mark('view-drawn'), { base: server.url, longTask: 10 });
} finally {
  await browser.close();
  await server.stop();
}
