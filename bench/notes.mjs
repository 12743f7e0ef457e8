// Opening the topic cards of the subject with the most notes, in headless Chromium against the
// served program, with the active record grown to 5 MB: from the navigation until every card is
// in and every card's picture is decoded and drawn. The floor, measured in the same run, is one
// read of the active record from the store; the goal is less than three of them. The first
// opening after the record was written is reported on its own (the pictures' table is built
// then, and the subject's pictures are decoded for the first time), apart from a later one.
// Each run is a fresh page: its first opening, then a read of the record and a later opening;
// every figure is the median of the runs. The loader's closing delay is not on the path.
// Usage: node bench/notes.mjs [repetitions]   (ZELU_BINARY picks another program)
import { launchBrowser, startServer } from '../tests/e2e/harness.mjs';
import { largestSubject, openNotes } from './lib/notes.mjs';
import { growActiveRecord, median, ms, openBenchApp, quiet, recordRead } from './lib/page.mjs';

const repetitions = Number(process.argv[2] || 7);
const BIG = 5e6;

const server = await startServer();
const browser = await launchBrowser();
try {
  const first = [];
  const floor = [];
  const opened = [];
  let shown;
  for (let i = 0; i < repetitions; i += 1) {
    const { page, context, errors } = await openBenchApp(browser, server);
    const size = await growActiveRecord(page, BIG);
    await quiet(page);
    const { subject, count, pictures } = await largestSubject(page);
    shown = { size, subject, count, pictures };
    first.push(await openNotes(page, subject, count));
    floor.push(await recordRead(page));
    opened.push(await openNotes(page, subject, count));
    await context.close();
    if (errors.length) console.log(`  page errors: ${errors.join(' | ')}`);
  }
  const { size, subject, count, pictures } = shown;
  const read = median(floor);
  console.log(`5 MB active record (${(size / 1e6).toFixed(2)} MB): notes of "${subject}", ${count} cards, ${pictures} pictures, ${repetitions} runs (medians; min-max)`);
  console.log(`  floor, one read of the active record:   ${ms(read)}`);
  console.log(`  first opening after the record changed: ${ms(median(first))} (${ms(Math.min(...first))}-${ms(Math.max(...first))}), ${(median(first) / read).toFixed(2)}x the floor; goal < 3x`);
  console.log(`  topic cards, every picture drawn:       ${ms(median(opened))} (${ms(Math.min(...opened))}-${ms(Math.max(...opened))}), ${(median(opened) / read).toFixed(2)}x the floor; goal < 3x`);
} finally {
  await browser.close();
  await server.stop();
}
