// The notes: the subject list in map order, a subject whose name has a blank from its row to its
// topic cards (in note order, whatever order the pictures resolve in), the full note, the test
// link, the pictures resized for the window, what each view does when content is missing, and
// the French titles of the three resources subject lists.
import test from 'node:test';
import assert from 'node:assert/strict';
import { goBack, navigate, openApp, settled, useProgram } from './harness.mjs';
import { quiet, useRecord } from './assessment-fixtures.mjs';
import { openDialogs, startUpDone } from './shell-fixtures.mjs';
import { PICTURE, resourcesRecord } from './notes-fixtures.mjs';

const program = useProgram(test);

const NO_CONTENT = 'Your content did not load successfully! <br>Please go to settings and click on UPDATE INFORMATION  ';

const currentPage = (page, name) => page.waitForSelector(`.page-current[data-name="${name}"]`).then(() => settled(page));

test('a subject with a blank goes from its row to its cards, in note order, to its full note and its test', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  await useRecord(page, resourcesRecord());
  await navigate(page, '/main-notes/', 'main-notes-page');
  await quiet(page);
  const rows = await page.$$eval('.notes-page #notes-subject-list li', (items) => items.map((li) => ({
    raised: li.classList.contains('elevation-5'),
    badge: li.querySelector('.el-box').textContent,
    badgeShown: getComputedStyle(li.querySelector('.el-box')).textTransform,
    link: li.querySelector('a.button.panel-close').textContent,
    href: li.querySelector('a.button.panel-close').getAttribute('href'),
  })));
  assert.equal(await page.textContent('.notes-page .module-name'), 'MY NOTES');
  assert.deepEqual(rows.map((row) => [row.badge, row.link, row.href]), [
    ['Sci', 'Science', '/notes/Science/'],
    ['Soc', 'Social Studies', '/notes/Social Studies/'],
    ['Mat', 'Mathematics', '/notes/Mathematics/'],
  ]);
  assert.ok(rows.every((row) => row.raised && row.badgeShown === 'uppercase'));

  // The first note's picture resolves last: its card must still come first.
  await page.evaluate(() => {
    const lookUp = window.get_img;
    window.get_img = (name) => lookUp(name).then((src) =>
      new Promise((resolve) => setTimeout(() => resolve(src), name === '9001.jpg' ? 400 : 0)));
  });
  await page.click('.notes-page a:text-is("Social Studies")');
  await currentPage(page, 'notes-page');
  await page.waitForFunction(() => document.querySelectorAll('.page-current #topic-list .card').length === 3);
  assert.equal(await page.evaluate(() => mainView.router.currentRoute.params.index), 'Social Studies');
  assert.equal(await page.textContent('.page-current .subject-title'), 'Social Studies');
  const cards = await page.$$eval('.page-current #topic-list .card', (els) => els.map((card) => ({
    title: card.querySelector('.zelu-card-title h3').innerHTML,
    picture: card.querySelector('img') && [card.querySelector('img').getAttribute('src'), card.querySelector('img').getAttribute('alt')],
    block: card.querySelector('.zelu-center.notes-non-img')?.textContent ?? null,
    more: card.querySelector('.card-footer a').textContent,
    href: card.querySelector('.card-footer a').getAttribute('href'),
  })));
  assert.deepEqual(cards, [
    { title: 'Our <b>village</b>', picture: [PICTURE, 'Social Studies'], block: null, more: 'READ MORE ...', href: '/detailed-notes/Social Studies/7/' },
    { title: 'Le marché', picture: null, block: 'Études sociales', more: 'LIRE PLUS ...', href: '/detailed-notes/Social Studies/3/' },
    // No language at all reads "READ MORE"; an unknown picture name gives the placeholder.
    { title: 'Roads', picture: ['img/template.jpg', ''], block: null, more: 'READ MORE ...', href: '/detailed-notes/Social Studies/12/' },
  ]);

  await page.click('.page-current a:text-is("LIRE PLUS ...")');
  await currentPage(page, 'detailed-notes-page');
  await page.waitForSelector('.page-current #notes-in-detail .card');
  assert.deepEqual(await page.evaluate(() => mainView.router.currentRoute.params), { subject: 'Social Studies', index: '3' });
  const note = await page.$eval('.page-current #notes-in-detail', (area) => ({
    title: document.querySelector('.page-current .topic-title').textContent,
    cards: area.children.length,
    lang: area.querySelector('.card-content.card-content-padding').getAttribute('data-lang'),
    parts: [...area.querySelector('.card-content').children].map((el) => `${el.tagName.toLowerCase()}.${[...el.classList].join('.')}`),
    speaker: area.querySelector('.read-me').textContent,
    speakerAt: getComputedStyle(area.querySelector('.read-me')).position,
    block: area.querySelector('.notes-non-img').textContent,
    text: [...area.querySelector('.card-content').childNodes].slice(4).map((n) => n.outerHTML ?? `<!--${n.data}-->`).join(''),
    quiz: [area.querySelector('.card-footer.zelu-center a').textContent, area.querySelector('.card-footer a').getAttribute('href')],
  }));
  assert.deepEqual(note, {
    title: 'Le marché',
    cards: 1,
    lang: 'fr-FR',
    parts: ['i.icon.f7-icons.color-pink.read-me', 'div.zelu-card-title', 'div.zelu-center.notes-non-img', 'hr.', 'p.'],
    speaker: 'volume_low_fill',
    speakerAt: 'absolute',
    block: 'Études sociales',
    text: '<p>On achète&nbsp;des <i>fruits</i>.<br>On vend.</p><!-- brouillon -->',
    quiz: ['Take The Quiz Now', '/evaluation/Social Studies/'],
  });

  await page.click('.page-current a:text-is("Take The Quiz Now")');
  await currentPage(page, 'evaluation-page');
  assert.equal(await page.evaluate(() => mainView.router.currentRoute.params.index), 'Social Studies');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a full note makes every picture in the document 88vw wide and at most 400 px, the cards underneath too', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  await useRecord(page, resourcesRecord());
  await navigate(page, '/notes/Social Studies/', 'notes-page');
  await page.waitForFunction(() => document.querySelectorAll('.page-current #topic-list .card').length === 3);
  await navigate(page, '/detailed-notes/Social Studies/7/', 'detailed-notes-page');
  await page.waitForSelector('.page-current #notes-in-detail .card');
  await page.waitForFunction(() => [...document.images].every((img) => img.style.width === '88vw'));
  const pictures = await page.evaluate(() => [...document.images].map((img) => ({
    where: img.closest('.page').getAttribute('data-name'),
    width: img.style.width,
    max: img.style.maxWidth,
  })));
  const where = new Set(pictures.map((picture) => picture.where));
  assert.ok(where.has('notes-page') && where.has('detailed-notes-page'), [...where].join());
  assert.ok(pictures.every((picture) => picture.width === '88vw' && picture.max === '400px'));
  // The note's own picture and the one inside its text.
  assert.deepEqual(await page.$$eval('.page-current #notes-in-detail img', (imgs) => imgs.map((img) => img.getAttribute('src'))),
    [PICTURE, 'img/template.jpg']);
  assert.deepEqual(errors, []);
  await context.close();
});

test('missing content: no notes map, no class content, an unknown subject, an unknown note', async () => {
  const cases = [
    {
      name: 'a record without a notes map: the alert, an empty list',
      record: resourcesRecord((r) => { delete r.assets_temp.notes; }),
      route: ['/main-notes/', 'main-notes-page'],
      empty: '#notes-subject-list ul',
      dialogs: [{ title: null, text: NO_CONTENT }],
    },
    {
      name: 'a record without class content: the no-content message',
      record: resourcesRecord((r) => { delete r.assets_temp; }),
      route: ['/main-notes/', 'main-notes-page'],
      empty: '#notes-subject-list ul',
      dialogs: [{ title: null, text: NO_CONTENT }],
    },
    {
      name: 'a subject without notes: no cards, no message',
      record: resourcesRecord(),
      route: ['/notes/History/', 'notes-page'],
      empty: '#topic-list',
      dialogs: [],
    },
    {
      name: 'an id no note has: no card, no title',
      record: resourcesRecord(),
      route: ['/detailed-notes/Social Studies/99/', 'detailed-notes-page'],
      empty: '#notes-in-detail',
      dialogs: [],
    },
  ];
  for (const c of cases) {
    const { page, context, errors } = await openApp(program.browser, program.server);
    // Start-up checks the class content too: the record goes in once it is over.
    await startUpDone(page);
    await useRecord(page, c.record);
    await navigate(page, ...c.route);
    // Either the message's alert shows (after the no-content spinner, when there is one), or
    // the view's loader goes once the view has done its work.
    if (c.dialogs.length) await page.waitForSelector('.dialog.modal-in .dialog-text', { timeout: 15000 });
    else await quiet(page);
    assert.deepEqual(await openDialogs(page), c.dialogs, c.name);
    assert.equal(await page.innerHTML(`.page-current ${c.empty}`), '', c.name);
    if (c.route[1] === 'detailed-notes-page') assert.equal(await page.textContent('.page-current .topic-title'), '', c.name);
    assert.deepEqual(errors, [], c.name);
    await context.close();
  }
});

test('in French the resources subject lists carry their French titles', async () => {
  const { page, context } = await openApp(program.browser, program.server, { locale: 'fr-FR' });
  await useRecord(page, resourcesRecord());
  const cases = [
    ['/main-notes/', 'main-notes-page', '.notes-page .module-name', 'MES COURS'],
    ['/videos/', 'videos-page', '.videos-page .module-name', 'MES VIDEOS DE CLASSE'],
    ['/main-structurals/', 'main-structurals-page', '.structurals-page .module-name', 'MES QUESTIONS-REPONSES'],
  ];
  for (const [route, name, title, text] of cases) {
    await navigate(page, route, name);
    assert.equal(await page.textContent(title), text, route);
    await goBack(page);
  }
  await context.close();
});
