// The home view: its labels in both languages, the tiles hidden by what the record holds, the
// navbar label, the contacts menu, the notices sheet, the adverts strips, the view's own
// handler and pull-to-refresh.
import test from 'node:test';
import assert from 'node:assert/strict';
import { navigate, readStore, seedStore, useProgram } from './harness.mjs';
import { fixtureSnapshot, loaderShown, openDialogs, openOnFixture, picture } from './shell-fixtures.mjs';

const program = useProgram(test, {
  settings: { messaging_base: 'https://chat.example.org/', contact_mail: 'hello@example.org' },
});

// Label class, route, icon, English and French label.
const tiles = [
  ['home-dictionary', '/dictionary/', './assets/svg/dictionary.svg', 'DICTIONARY', 'DICTIONAIRE'],
  ['home-learning-tips', '/tips/', './assets/svg/tip.svg', 'LEARNING TIP', "CONSEILS D'A"],
  ['home-careers', '/career/', './assets/svg/case.svg', 'CAREERS', 'CARRIÈRES'],
  ['home-top-scores', '/top-scores/', './assets/svg/people.svg', 'TOP SCORES', 'TOP SCORES'],
  ['home-notes', '/main-notes/', './assets/svg/notes.svg', 'NOTES', 'COURS'],
  ['home-mcqs', '/main-evaluation/', './assets/svg/mcqs.svg', 'MCQs', 'QCMs'],
  ['home-structurals', '/main-structurals/', './assets/svg/book.svg', 'STRUCTURAL', 'QUESTION-REP'],
  ['home-video', '/videos/', './assets/svg/video.svg', 'VIDEOS', 'VIDEOS'],
  ['home-statistics', '/statistics/', './assets/svg/stats-2.svg', 'STATISTICS', 'STATISTIQUES'],
  ['home-results', '/results/', './assets/svg/results.svg', 'RESULTS', 'RESULTS'],
  ['home-faqs', '/faqs/', './assets/svg/faqs.svg', 'FAQs', 'FAQs'],
  ['home-partners', '/partners/', './assets/svg/partner.svg', 'PARTNERS', 'PARTENAIRES'],
  ['home-games', '/zelu-games/', './assets/svg/game.svg', 'BRAIN TEASER', 'JEUX EDUCATI'],
  ['home-settings', '/settings/', null, 'SETTINGS', 'PARAMETRES'],
];

function homeTiles(page) {
  return page.evaluate(() => [...document.querySelectorAll('.page[data-name="index-page"] #home-icons h6.icon-text')].map((label) => ({
    labelClass: [...label.classList].find((name) => name.startsWith('home-')),
    route: label.closest('a').getAttribute('href'),
    icon: label.parentNode.querySelector('img')?.getAttribute('src') ?? null,
    text: label.textContent,
    hidden: getComputedStyle(label.parentNode.parentNode).display === 'none',
  })));
}

for (const [locale, column, news] of [['en-US', 3, 'News'], ['fr-FR', 4, 'Journal']]) {
  test(`home labels in ${locale}; an empty structural list hides its tile`, async () => {
    const { page, context, errors } = await openOnFixture(program, { locale });
    assert.deepEqual(await homeTiles(page), tiles.map((tile) => ({
      labelClass: tile[0], route: tile[1], icon: tile[2], text: tile[column], hidden: tile[0] === 'home-structurals',
    })));
    assert.equal(await page.textContent('.home-news'), news);
    assert.equal(await page.locator('.home-structural').count(), 1);
    // No notices in the record: the sheet stays shut.
    assert.equal(await page.locator('.notice-sheet.modal-in').count(), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('a structural list with questions, or a map of them, shows the tile; a missing one hides it', async () => {
  const cases = [
    { name: 'list with a question', structurals: [{ id: '1' }], hidden: false },
    { name: 'map by subject', structurals: { Mathematics: [] }, hidden: false },
    { name: 'missing', structurals: undefined, hidden: true },
  ];
  for (const c of cases) {
    const records = fixtureSnapshot((record) => { record.assets_temp.structurals = c.structurals; });
    const { page, context } = await openOnFixture(program, { records });
    const structural = (await homeTiles(page)).find((tile) => tile.labelClass === 'home-structurals');
    assert.equal(structural.hidden, c.hidden, c.name);
    assert.equal(structural.text, 'STRUCTURAL', c.name);
    await context.close();
  }
});

test('the navbar label names the school when one is stored', async () => {
  const { page, context } = await openOnFixture(program);
  assert.equal(await page.textContent('#menu-bar.username-menu'), 'Zelu Zozarez: Class 5');
  await seedStore(page, { school: 'Hill Top School' });
  await page.evaluate(() => _load_user());
  assert.equal(await page.textContent('#menu-bar'), 'Hill Top School : Class 5');
  // A record whose user has no name: the school is not used.
  await page.evaluate(async () => {
    await setItem('userData', { ...students.f5, user: { ...students.f5.user, name: '' } });
    await _load_user();
  });
  assert.equal(await page.textContent('#menu-bar'), 'Zelu Zozarez: ');
  await context.close();
});

test('the contacts menu: profile, messaging, mail and telephone, from the settings and the record', async () => {
  const { page, context } = await openOnFixture(program);
  const buttons = await page.evaluate(() => [...document.querySelectorAll('#zelu-contacts > a')].map((a) => ({
    id: a.id,
    classes: ['fab-label-button', 'link', 'zelu-contact-icons', 'external'].filter((name) => a.classList.contains(name)),
    href: a.getAttribute('href'),
    picture: a.querySelector('img')?.getAttribute('src') ?? a.querySelector('i').textContent,
  })));
  assert.deepEqual(buttons, [
    { id: 'add-psuedo-user', classes: ['fab-label-button', 'link', 'zelu-contact-icons'], href: null, picture: 'person' },
    {
      id: '',
      classes: ['fab-label-button', 'link', 'zelu-contact-icons', 'external'],
      href: 'https://chat.example.org/send?phone=%2B237677000111&text=I%20love%20Zelu%20Zozarez',
      picture: './img/assets/whatsapp.svg',
    },
    { id: '', classes: ['fab-label-button', 'link', 'zelu-contact-icons', 'external'], href: 'mailto:hello@example.org', picture: './img/assets/issue-gmail.svg' },
    { id: '', classes: ['fab-label-button', 'link', 'zelu-contact-icons', 'external'], href: 'tel:+237677000111', picture: 'phone_fill' },
  ]);
  // Built again for another record, replacing the buttons.
  await page.evaluate(async () => {
    await setItem('userData', { ...students.f2, user: { ...students.f2.user, zip: '+33', contact: '612345678' } });
    await showContacts();
  });
  const hrefs = await page.evaluate(() => [...document.querySelectorAll('#zelu-contacts > a')].map((a) => a.getAttribute('href')));
  assert.deepEqual(hrefs, [null, 'https://chat.example.org/send?phone=%2B33612345678&text=I%20love%20Zelu%20Zozarez',
    'mailto:hello@example.org', 'tel:+33612345678']);
  await context.close();
});

test('in a browser tab the outside links open in a new tab and the program\'s tab stays home; a script\'s click opens nothing', async () => {
  const { page, context } = await openOnFixture(program);
  // The messaging site, which a real network would give.
  await context.route('https://chat.example.org/**', (route) => route.fulfill({ contentType: 'text/html', body: '<p>chat</p>' }));
  const tabs = [];
  context.on('page', (tab) => tabs.push(tab));
  await page.click('.zelu-contact-fab > a');
  const messaging = 'https://chat.example.org/send?phone=%2B237677000111&text=I%20love%20Zelu%20Zozarez';
  const [tab] = await Promise.all([context.waitForEvent('page'), page.click(`#zelu-contacts a[href="${messaging}"]`)]);
  await tab.waitForLoadState();
  assert.equal(tab.url(), messaging);
  await page.evaluate(() => {
    const scripted = document.createElement('a');
    scripted.href = 'https://www.example.org/scripted';
    scripted.className = 'external';
    document.body.appendChild(scripted);
    scripted.click();
  });
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(tabs.length, 1);
  assert.equal(new URL(page.url()).origin, new URL(program.server.url).origin);
  assert.equal(await page.locator('.page-current[data-name="index-page"]').count(), 1);
  // A script sending the page itself elsewhere is stopped.
  await page.evaluate(() => { location.href = 'https://www.example.org/elsewhere'; });
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(new URL(page.url()).origin, new URL(program.server.url).origin);
  assert.equal(await page.evaluate(() => typeof window.mainView), 'object');
  await context.close();
});

test('notices open the sheet once at start, one outside link per notice', async () => {
  const records = fixtureSnapshot((record) => {
    record.assets_temp.notices = [
      { text: 'Term starts on <b>Monday</b>', link: 'https://example.org/term' },
      { text: 'Sports day', link: 'https://example.org/sports' },
    ];
  });
  const { page, context } = await openOnFixture(program, { records });
  assert.equal(await page.locator('.notice-sheet.modal-in').count(), 1);
  const lines = await page.evaluate(() => [...document.querySelectorAll('#list-elements a')].map((a) => [a.getAttribute('href'), a.innerHTML]));
  assert.deepEqual(lines, [['https://example.org/term', 'Term starts on <b>Monday</b>'], ['https://example.org/sports', 'Sports day']]);
  await context.close();
});

test('adverts: text slides cut to 100 characters, picture slides, the subject filter and the swipers', async () => {
  const long = 'Revise every day! '.repeat(10);
  const records = fixtureSnapshot((record) => {
    record.assets_temp.adverts = [
      { text: long, link: 'https://example.org/revise', img: '', subject: '["11"]' },
      { text: '', link: 'https://example.org/picture', img: picture, subject: '[12, 13]' },
      { text: 'For everybody', link: 'https://example.org/all', img: '' },
      { text: 'Broken subject list', link: 'https://example.org/broken', img: '', subject: 'not json' },
    ];
    record.assets_temp.subjects.push({ id: '', name: 'Art' });
  });
  const { page, context } = await openOnFixture(program, { records });
  const slides = (scope = '.page[data-name="index-page"]') => page.evaluate((scope) => [
    ...document.querySelectorAll(`${scope} .swiper-slide:not(.swiper-slide-duplicate)`),
  ].map((slide) => ({
    kind: slide.classList.contains('slide-text') ? 'text' : 'img',
    href: slide.querySelector('a.external').getAttribute('href'),
    shows: slide.classList.contains('slide-text') ? slide.textContent : slide.querySelector('img').getAttribute('src'),
  })), scope);
  const all = [
    { kind: 'text', href: 'https://example.org/revise', shows: long.slice(0, 100) },
    { kind: 'img', href: 'https://example.org/picture', shows: picture },
    { kind: 'text', href: 'https://example.org/all', shows: 'For everybody' },
    { kind: 'text', href: 'https://example.org/broken', shows: 'Broken subject list' },
  ];
  assert.deepEqual(await slides(), all);
  const swiper = await page.evaluate(() => {
    const { params } = document.querySelector('.page[data-name="index-page"] .swiper-container').swiper;
    return {
      delay: params.autoplay.delay, speed: params.speed, loop: params.loop, space: params.spaceBetween,
      perView: params.slidesPerView, breakpoints: Object.keys(params.breakpoints).map(Number),
    };
  });
  assert.deepEqual(swiper, { delay: 3000, speed: 400, loop: true, space: 10, perView: 1, breakpoints: [320, 480, 640, 1300, 2000] });

  const cases = [
    { subject: 'Mathematics', want: [all[0]] },
    { subject: 'English', want: [all[1]] },
    { subject: 'Art', want: all }, // a subject without an id leaves the strips alone
    { subject: 'Music', want: all }, // so does an unknown one
  ];
  for (const c of cases) {
    await page.evaluate(() => show_adverts());
    await page.evaluate((subject) => show_adverts(subject), c.subject);
    assert.deepEqual(await slides(), c.want, c.subject);
  }
  // Every strip in the document is filled: the settings view's too.
  await navigate(page, '/settings/', 'settings-page');
  await page.evaluate(() => show_adverts('English'));
  assert.deepEqual(await slides('.page[data-name="settings-page"]'), [all[1]]);
  assert.deepEqual(await slides(), [all[1]]);
  await context.close();
});

test('the home view loaded again as a page fills itself, without reloading or re-opening anything', async () => {
  const records = fixtureSnapshot((record) => {
    record.assets_temp.notices = [{ text: 'Term starts', link: 'https://example.org/term' }];
    record.assets_temp.structurals = [];
  });
  const { page, context } = await openOnFixture(program, {
    records,
    locale: 'fr-FR',
    beforeLoad: (context) => context.addInitScript(() => {
      window.soundsPlayed = 0;
      HTMLMediaElement.prototype.play = function () { window.soundsPlayed += 1; return Promise.resolve(); };
    }),
  });
  await page.evaluate(() => app.sheet.close('.notice-sheet'));
  await page.evaluate(() => setItem('users', ['marker']));
  await navigate(page, '/index/', 'index-page');
  await page.waitForFunction(() => document.querySelectorAll('.page-current #zelu-contacts > a').length === 4);
  const state = await page.evaluate(() => {
    const current = document.querySelector('.page-current');
    return {
      pages: document.querySelectorAll('.page[data-name="index-page"]').length,
      notes: current.querySelector('.home-notes').textContent,
      structuralHidden: getComputedStyle(current.querySelector('.home-structural')).display === 'none',
      user: current.querySelector('.username-menu').textContent,
      sounds: window.soundsPlayed,
      sheetOpen: !!document.querySelector('.notice-sheet.modal-in'),
    };
  });
  assert.deepEqual(state, { pages: 2, notes: 'COURS', structuralHidden: true, user: 'Zelu Zozarez: Class 5', sounds: 1, sheetOpen: false });
  // Neither the snapshot nor the saved copy is written again.
  await page.waitForTimeout(700);
  assert.deepEqual((await readStore(page, 'users')).users, ['marker']);
  assert.equal(await loaderShown(page), false);
  await context.close();
});

// Pulls the home view's content down with the mouse, as a learner would.
async function pullDown(page) {
  await page.mouse.move(200, 320);
  await page.mouse.down();
  for (let y = 330; y <= 560; y += 10) await page.mouse.move(200, y);
  await page.mouse.up();
}

test('pull-to-refresh offline: the offline alert, no toast, and the indicator goes back', async () => {
  const { page, context } = await openOnFixture(program, { clock: true });
  await page.clock.runFor(200000);
  await context.setOffline(true);
  await pullDown(page);
  await page.waitForSelector('.dialog.modal-in');
  assert.deepEqual(await openDialogs(page), [{
    title: 'Internet connection error!',
    text: 'You are offline! Sorry, this functionality requires you to be connected to the internet.',
  }]);
  assert.equal(await page.locator('.toast').count(), 0);
  assert.equal(await loaderShown(page), false);
  assert.equal(await page.locator('.ptr-content.ptr-refreshing').count(), 0);
  await context.close();
});

test('pull-to-refresh online: the toast, the status check that changes nothing, the indicator after 3 s', async () => {
  const { page, context } = await openOnFixture(program, { clock: true, locale: 'fr-FR' });
  await page.clock.runFor(200000);
  const before = await readStore(page, 'userData', 'users');
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
  await pullDown(page);
  await page.waitForSelector('.toast.modal-in');
  assert.equal(await page.textContent('.toast.modal-in .toast-text'), 'Vous êtes en ligne');
  assert.equal(await page.locator('.ptr-content.ptr-refreshing').count(), 1);
  assert.equal(await loaderShown(page), true);
  await page.clock.runFor(2990);
  assert.equal(await page.locator('.ptr-content.ptr-refreshing').count(), 1);
  await page.clock.runFor(20);
  assert.equal(await page.locator('.ptr-content.ptr-refreshing').count(), 0);
  assert.equal(await loaderShown(page), false);
  assert.deepEqual(await openDialogs(page), []);
  assert.deepEqual(await readStore(page, 'userData', 'users'), before);
  await context.close();
});
