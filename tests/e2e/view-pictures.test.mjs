// Every view, in English and in French, looks as its reference picture under
// tests/e2e/view-pictures/ shows (how the pictures are made, and remade after an intended
// change, is told in view-pictures.mjs). A few pixels may differ (anti-aliasing of an edge);
// a moved rule, a colour or a size that changed shows as many more. The pictures of a view that
// differs, and a picture of the difference, are written to a temporary folder named in the failure.
import test from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import pixelmatch from 'pixelmatch';
import { PNG } from 'pngjs';
import { startServer } from './harness.mjs';
import { LOCALES, REFERENCES, eachViewPicture, launchPictureBrowser } from './view-pictures.mjs';

const program = {};
test.before(async () => {
  program.server = await startServer();
  program.browser = await launchPictureBrowser();
});
test.after(async () => {
  await program.browser?.close();
  await program.server?.stop();
});

// At most this share of a picture's pixels may differ, each judged with pixelmatch's
// colour threshold.
const MOST_PIXELS = 0.0025;
const THRESHOLD = 0.1;

test('every view in both languages matches its reference picture', async () => {
  const differences = [];
  let folder = null;
  let compared = 0;
  await eachViewPicture(program.browser, program.server, (locale, name, png) => {
    const file = path.join(REFERENCES, locale, `${name}.png`);
    assert.ok(existsSync(file), `no reference picture ${path.relative(process.cwd(), file)}`);
    const expected = PNG.sync.read(readFileSync(file));
    const actual = PNG.sync.read(png);
    assert.deepEqual([actual.width, actual.height], [expected.width, expected.height], `${locale}/${name}: size`);
    const diff = new PNG({ width: actual.width, height: actual.height });
    const count = pixelmatch(expected.data, actual.data, diff.data, actual.width, actual.height, { threshold: THRESHOLD });
    compared += 1;
    if (count <= MOST_PIXELS * actual.width * actual.height) return;
    folder ??= mkdtempSync(path.join(tmpdir(), 'zelu-view-pictures-'));
    mkdirSync(path.join(folder, locale), { recursive: true });
    writeFileSync(path.join(folder, locale, `${name}.png`), png);
    writeFileSync(path.join(folder, locale, `${name}.diff.png`), PNG.sync.write(diff));
    differences.push(`${locale}/${name}: ${count} pixels`);
  });
  // No reference picture is left without its view.
  assert.equal(compared, LOCALES.reduce((sum, locale) => sum + readdirSync(path.join(REFERENCES, locale)).length, 0));
  assert.deepEqual(differences, [], `views that look different (pictures in ${folder})`);
});
