// Pictures of every view, made the same way on every run: the shipped content, a fixed clock
// (Playwright's, paused; timers run only when the steps below advance it), a seeded Math.random,
// the time zone UTC, no network beyond the program, CSS animations finished, only the DejaVu
// fonts (view-pictures/fonts.conf), and a few score records, learner profiles and partners so
// the results, statistics, top scores and partner views show data. The test view is shown with its
// chooser, running, with the verdict, and marked; the results view also with its answer review.
//
// Remaking the reference pictures after an intended change of a view's look:
//   node tests/e2e/view-pictures.mjs            (writes tests/e2e/view-pictures/<locale>/*.png)
//   node tests/e2e/view-pictures.mjs DIRECTORY  (writes elsewhere, e.g. to compare by eye)
// then look at every picture that changed before committing it.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, startServer } from './harness.mjs';

export const LOCALES = ['en-GB', 'fr-FR'];
export const REFERENCES = path.join(import.meta.dirname, 'view-pictures');

// The browser for the pictures: it sees only the fonts the reference pictures were drawn with.
export function launchPictureBrowser() {
  return launchBrowser({ env: { FONTCONFIG_FILE: path.join(REFERENCES, 'fonts.conf') } });
}

// Monday 2 March 2026, 09:30 UTC: the moment the pictures are taken.
const START = Date.UTC(2026, 2, 2, 9, 30);
const TAKEN = START + 10 * 60 * 1000;

// Runs before the page's scripts: a seeded Math.random (mulberry32), so shuffles and drawn
// adverts repeat from run to run.
function seedRandom() {
  let seed = 20260302;
  Math.random = function () {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Advances the paused clock until `check` holds in the page (or fails after a minute of real time).
async function until(page, check, arg) {
  const deadline = Date.now() + 60000;
  for (;;) {
    if (await page.evaluate(check, arg)) return;
    if (Date.now() > deadline) throw new Error(`view pictures: waited too long for ${check}`);
    await page.clock.runFor(100);
  }
}

// Nothing moving: no loader, no dialog, no page change, every picture loaded, and two frames drawn.
async function still(page) {
  await until(page, () => !document.documentElement.classList.contains('with-modal-preloader') &&
    !document.querySelector('.dialog.modal-in, .preloader-modal') && mainView.router.allowPageChange &&
    [...document.images].every((image) => image.complete));
  await page.clock.runFor(1500);
  await until(page, () => !document.documentElement.classList.contains('with-modal-preloader') &&
    !document.querySelector('.dialog.modal-in') && mainView.router.allowPageChange);
}

async function go(page, route, viewName) {
  await page.evaluate((url) => mainView.router.navigate(url, { animate: false }), route);
  await until(page, (name) => !!document.querySelector(`.page-current[data-name="${name}"]`), viewName);
  await still(page);
}

async function home(page) {
  await page.evaluate(() => mainView.router.navigate('/index/', { animate: false, reloadAll: true }));
  await until(page, () => !!document.querySelector('.page-current[data-name="index-page"]'));
  await still(page);
}

// The address of the first link of the current view whose address starts with `prefix`.
function firstLink(page, prefix) {
  return page.evaluate((start) => {
    const link = document.querySelector(`.page-current a[href^="${start}"]`);
    if (!link) throw new Error(`no link to ${start}`);
    return link.getAttribute('href');
  }, prefix);
}

// Score records over the shipped subjects, learner profiles, and two partners (the shipped
// content has none).
async function seed(page) {
  await page.evaluate(async (at) => {
    const active = await getItem('userData');
    const text = 'A library for the whole class: books to borrow, a reading corner, and story time every Saturday.';
    active.assets_perm.partners = [
      { id: '1', category: 'Library', lang: 'en-US', img: active.imgs[0].name, name: 'Green Books', text, location: 'Buea',
        number: 'tel:+237677000111', website: 'https://green-books.example/' },
      { id: '2', category: 'Club', lang: 'fr-FR', img: active.imgs[1].name, name: 'Club des sciences', text: 'Des expériences chaque samedi.' },
    ];
    await setItem('userData', active);
    const subjects = active.assets_temp.subjects.map((subject) => subject.name);
    const records = [['40.00', 'Sums'], ['90.00', 'Verbs'], ['65.00', 'Shapes'], ['75.00', 'Plants']]
      .map(([percentage, topic], i) => ({
        _numerical_order: i + 1, _date: at - (4 - i) * 86400000, subject: subjects[i % subjects.length], topic,
        report: { correct: [], class: active._key, wrong: [], percentage, time: `0 : ${i + 3} : 1${i}`, _numerical_order: i + 1, qns: [] },
      }));
    await setItem('uscore_status_' + active._key, records);
    await setItem('psuedo_users', [
      { id: 1, name: 'Amara', class: active.user.class },
      { id: 2, name: 'Brice', class: active.user.class },
      { id: 3, name: 'Chiamaka', class: active.user.class },
    ]);
  }, START);
}

// Each step leaves the page on a view and names the picture; they run in this order. A name
// marked `↩` goes back to the home view after its picture.
const STEPS = [
  ['home', async () => {}],
  ['partners', (page) => go(page, '/partners/', 'partners-page')],
  ['partner ↩', async (page) => go(page, await firstLink(page, '/partner/'), 'partner-page')],
  ['main-notes', (page) => go(page, '/main-notes/', 'main-notes-page')],
  ['notes', async (page) => go(page, await firstLink(page, '/notes/'), 'notes-page')],
  ['detailed-notes ↩', async (page) => go(page, await firstLink(page, '/detailed-notes/'), 'detailed-notes-page')],
  ['main-structurals', (page) => go(page, '/main-structurals/', 'main-structurals-page')],
  ['structurals ↩', async (page) => go(page, await firstLink(page, '/structurals/'), 'structurals-page')],
  ['videos', (page) => go(page, '/videos/', 'videos-page')],
  ['video ↩', async (page) => go(page, await firstLink(page, '/video/'), 'video-page')],
  ['top-scores ↩', (page) => go(page, '/top-scores/', 'top-scores-page')],
  ['settings ↩', (page) => go(page, '/settings/', 'settings-page')],
  ['career ↩', (page) => go(page, '/career/', 'career-page')],
  ['tips ↩', (page) => go(page, '/tips/', 'tips-page')],
  ['faqs ↩', (page) => go(page, '/faqs/', 'faqs-page')],
  ['dictionary ↩', (page) => go(page, '/dictionary/', 'dictionary-page')],
  ['zelu-games ↩', (page) => go(page, '/zelu-games/', 'zelu-games-page')],
  ['main-evaluation', (page) => go(page, '/main-evaluation/', 'main-evaluation-page')],
  ['evaluation-chooser', async (page) => {
    await go(page, await firstLink(page, '/evaluation/'), 'evaluation-page');
    await until(page, () => !!document.querySelector('.popup-zelu.modal-in .subj-topics'));
    await still(page);
  }],
  ['evaluation-test', async (page) => {
    await page.click('.popup-zelu.modal-in .subj-topics');
    await until(page, () => !!document.querySelector('.evaluation-page #submit')?.offsetParent);
    await still(page);
  }],
  ['evaluation-verdict', async (page) => {
    await page.clock.runFor(75000);
    // Every answer right but the first.
    await page.evaluate(() => {
      const count = document.querySelectorAll('.evaluation-page input[value="a"]').length;
      for (let i = 0; i < count; i++) {
        document.querySelector(`.evaluation-page input[name="question${i}"][value="${i === 0 ? 'b' : 'a'}"]`)?.click();
      }
      document.querySelector('.evaluation-page #submit').click();
    });
    await until(page, () => !!document.querySelector('.popup-zelu-results.modal-in'));
    await still(page);
  }],
  ['evaluation-marked', async (page) => {
    await page.click('.popup-zelu-results.modal-in #psuedo-btn');
    await until(page, () => !document.querySelector('.popup-zelu-results.modal-in'));
    await still(page);
    await page.evaluate(() => { document.querySelector('.page-current .page-content').scrollTop = 0; });
  }],
  ['results', (page) => go(page, '/results/', 'results-page')],
  ['results-review', async (page) => {
    await page.click('.results-page #userMarkTable tbody tr:last-child .view-score');
    await until(page, () => !!document.querySelector('#popup-results.modal-in'));
    await still(page);
  }],
  ['statistics', async (page) => {
    await page.evaluate(() => app.popup.close('#popup-results', false));
    await still(page);
    await go(page, '/statistics/', 'statistics-page');
  }],
  ['zelu-games-prompt', async (page) => {
    await go(page, '/zelu-games/', 'zelu-games-page');
    await page.click('.zelu-games-page .start-teaser');
    // Opened, and its input focused (then blurred like every view's before its picture).
    await until(page, () => document.activeElement?.matches('.dialog.modal-in .dialog-input'));
    await page.clock.runFor(1000);
  }],
];

// Calls `take(locale, name, png)` for every view in both languages, in a fresh browser context
// each, against a running program (`server` from startServer).
export async function eachViewPicture(browser, server, take, locales = LOCALES) {
  for (const locale of locales) {
    const context = await browser.newContext({ locale, timezoneId: 'UTC', viewport: { width: 400, height: 800 } });
    try {
      await context.clock.install({ time: START });
      await context.addInitScript(seedRandom);
      await context.route((url) => url.origin !== new URL(server.url).origin, (route) => route.abort());
      const page = await context.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => typeof window.mainView === 'object' && document.querySelector('.home-mcqs')?.textContent);
      await page.waitForFunction(() => _store_generation('userData') > 0);
      await page.clock.pauseAt(TAKEN);
      await seed(page);
      await still(page);
      // Chart.js draws at once instead of over a second of frames.
      await page.evaluate(() => { Chart.defaults.global.animation.duration = 0; });
      for (const [label, step] of STEPS) {
        const [name, back] = label.split(' ');
        await step(page);
        await page.evaluate(() => document.activeElement?.blur());
        await take(locale, name, await page.screenshot({ animations: 'disabled', caret: 'hide' }));
        if (back) await home(page);
      }
    } finally {
      await context.close();
    }
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const out = path.resolve(process.argv[2] || REFERENCES);
  const server = await startServer();
  const browser = await launchPictureBrowser();
  try {
    await eachViewPicture(browser, server, (locale, name, png) => {
      mkdirSync(path.join(out, locale), { recursive: true });
      writeFileSync(path.join(out, locale, `${name}.png`), png);
      console.log(`${locale}/${name}.png`);
    });
  } finally {
    await browser.close();
    await server.stop();
  }
}
