// The statistics view opening on a score list of 1,000 records over 12 subjects, in headless
// Chromium against the served program: from the navigation until the bar chart is drawn and
// the marksheet's first page of 10 rows is shown, in the frame that shows them. The view's
// fixed timers (the loader's one-second close, the chart's animation) are not on this path.
// The floor, measured in the same run, is one read of the whole active record from the storage.
// Usage: node bench/statistics.mjs [repetitions]   (ZELU_BINARY picks another program)
import { launchBrowser, startServer } from '../tests/e2e/harness.mjs';
import { fillScoreList, leaveView, median, ms, openBenchApp, quiet, recordRead } from './lib/page.mjs';

const repetitions = Number(process.argv[2] || 7);
const SUBJECTS = ['Mathematics', 'English', 'French', 'Science', 'Social Studies', 'Health Education',
  'Computer Studies', 'Arts', 'Music', 'Sports', 'History', 'Geography'];

async function openStatistics(page) {
  await quiet(page);
  const took = await page.evaluate(() => new Promise((resolve) => {
    const begin = performance.now();
    const seen = new MutationObserver(() => {
      const page = document.querySelector('.statistics-page');
      const rows = page && page.querySelectorAll('#userMarkTable tbody tr').length;
      if (!page || !page.querySelector('.dataTables_info') || rows !== 10 || !_statistics_chart) return;
      seen.disconnect();
      window.afterFrame(() => resolve({ took: performance.now() - begin, bars: _statistics_chart.data.labels.length }));
    });
    seen.observe(document.body, { childList: true, subtree: true });
    mainView.router.navigate('/statistics/');
  }));
  await leaveView(page);
  return took;
}

const server = await startServer();
const browser = await launchBrowser();
try {
  const { page, context, errors } = await openBenchApp(browser, server);
  const size = await page.evaluate(async () => JSON.stringify(await getItem('userData')).length);
  await fillScoreList(page, SUBJECTS);
  await openStatistics(page); // warm-up: the first visit also compiles the view's code
  const floor = [];
  const opens = [];
  let bars = 0;
  for (let i = 0; i < repetitions; i += 1) {
    floor.push(await recordRead(page));
    const opened = await openStatistics(page);
    opens.push(opened.took);
    bars = opened.bars;
  }
  await context.close();
  if (errors.length) console.log(`  page errors: ${errors.join(' | ')}`);
  const read = median(floor);
  console.log(`active record ${(size / 1e6).toFixed(2)} MB, 1,000 records over ${bars} subjects, ${repetitions} runs (medians; min-max)`);
  console.log(`  floor, one read of the active record:    ${ms(read)}`);
  console.log(`  statistics view, chart and first page:   ${ms(median(opens))} (${ms(Math.min(...opens))}-${ms(Math.max(...opens))}), ${(median(opens) / read).toFixed(2)}x the floor; goal < 400 ms`);
} finally {
  await browser.close();
  await server.stop();
}
