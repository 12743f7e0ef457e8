// Where a cold start's time goes: records Chromium's performance trace (through the DevTools
// protocol) of one start of the served program, from navigation until home is filled (labels
// translated, `userData` stored, the class list written), and prints the renderer main
// thread's time by kind of work (script evaluation and compilation, parsing, garbage
// collection, style and layout, store operations ...), the scripts by evaluation time, and the
// store's operations with their times from navigation. Not part of `bench/run.sh`.
//   node bench/trace/cold-start.mjs [trace.json]   (ZELU_BINARY picks another program)
import { writeFileSync } from 'node:fs';
import { launchBrowser, startServer } from '../../tests/e2e/harness.mjs';
import { watchHomeReady } from '../lib/home.mjs';
import { mainThread, printSummary, startTrace } from './summary.mjs';

// Records every store operation as it is issued, as it succeeds and, for a write, as it is
// committed.
function recordStoreTimes() {
  window.storeTimes = [];
  const wrap = (name, tag) => {
    const original = IDBObjectStore.prototype[name];
    IDBObjectStore.prototype[name] = function (first, second) {
      const entry = { what: `${tag} ${name === 'put' ? second : first}`, issued: performance.now() };
      window.storeTimes.push(entry);
      const request = original.apply(this, arguments);
      request.addEventListener('success', () => { entry.done = performance.now(); });
      if (name === 'put') this.transaction.addEventListener('complete', () => { entry.committed = performance.now(); });
      return request;
    };
  };
  wrap('get', 'get');
  wrap('put', 'set');
}

const server = await startServer();
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: { width: 400, height: 800 } });
  await context.addInitScript(watchHomeReady);
  await context.addInitScript(recordStoreTimes);
  const page = await context.newPage();
  const trace = await startTrace(page);
  await page.goto(server.url, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.benchFilled, null, { timeout: 300000 });
  const storeTimes = await page.evaluate(() => window.storeTimes);
  const filled = await page.evaluate(() => window.benchFilled);
  const events = await trace.stop();
  if (process.argv[2]) writeFileSync(process.argv[2], JSON.stringify({ traceEvents: events }));
  await context.close();

  const main = mainThread(events)[0];
  const navigation = events.find((e) => e.name === 'navigationStart' && e.pid === main.pid);
  console.log(`home filled at ${filled.toFixed(0)} ms`);
  printSummary(events, navigation.ts, navigation.ts + filled * 1000, { base: server.url });
  console.log('store operations (issued -> done, committed; ms from navigation):');
  for (const entry of storeTimes) {
    console.log(`  ${entry.what.padEnd(28)} ${entry.issued.toFixed(0).padStart(6)} -> ${(entry.done ?? NaN).toFixed(0).padStart(6)}` +
      `${entry.committed ? ', committed ' + entry.committed.toFixed(0) : ''}`);
  }
} finally {
  await browser.close();
  await server.stop();
}
