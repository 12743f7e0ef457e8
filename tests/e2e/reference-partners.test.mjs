// The partner list and the full partner card, on fixture partners in both record forms
// (`id`/`name` and `partner_id`/`partner_name`); the shipped content carries none.
import test from 'node:test';
import assert from 'node:assert/strict';
import { goBack, navigate, openApp, settled, useProgram } from './harness.mjs';
import { fixtureSnapshot, openOnFixture, picture } from './shell-fixtures.mjs';
import { quiet } from './assessment-fixtures.mjs';

const program = useProgram(test);

const LONG = 'Green Books lends reading books to primary schools. '.repeat(5).slice(0, 250);

const partners = [
  {
    id: '7', category: 'Library', lang: 'fr-FR', img: '1.jpg', name: 'Green Books', text: LONG,
    location: 'Buea', number: 'tel:+237677000111', website: 'https://green-books.example/',
  },
  { partner_id: '12', category: 'Club', lang: 'en-US', img: 'missing.jpg', partner_name: 'Kids Science Club', text: 'Experiments every Saturday.' },
  { id: '3', partner_id: '3', name: 'Both Forms', partner_name: 'Both Forms', category: 'NGO', lang: 'fr', img: '', text: 'Both.' },
];

function openWith(list, options = {}) {
  const records = fixtureSnapshot((record) => {
    record.assets_perm.partners = list;
  });
  return openOnFixture(program, { records, ...options });
}

const cards = (page, view) => page.$$eval(`.page-current[data-name="${view}"] .card.demo-card-header-pic`, (list) => list.map((card) => {
  const header = card.querySelector('.card-header.align-items-flex-end');
  const link = card.querySelector('.card-footer a.link');
  return {
    picture: header.style.backgroundImage,
    category: header.querySelector('.partner-category').textContent,
    name: card.querySelector('p.date').textContent,
    text: card.querySelector('.card-content p:not(.date)').textContent,
    link: link ? [link.getAttribute('href'), link.id, link.textContent] : null,
  };
}));

test('the list shows one card per partner in stored order, whichever form the record takes', async () => {
  const { page, context, errors } = await openWith(partners, { locale: 'fr-FR' });
  await navigate(page, '/partners/', 'partners-page');
  await quiet(page);
  assert.equal(await page.textContent('.partners-page .module-name'), 'Partenaires de Zelu Zozarez');
  assert.deepEqual(await cards(page, 'partners-page'), [
    { picture: `url("${picture}")`, category: 'Library', name: 'Green Books', text: LONG.slice(0, 100), link: ['/partner/7/', '7', 'LIRE PLUS...'] },
    { picture: 'url("img/template.jpg")', category: 'Club', name: 'Kids Science Club', text: 'Experiments every Saturday.', link: ['/partner/12/', '12', 'READ MORE...'] },
    { picture: 'url("img/template.jpg")', category: 'NGO', name: 'Both Forms', text: 'Both.', link: ['/partner/3/', '3', 'READ MORE...'] },
  ]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the full card: whole text, location, telephone and web links as plain outside links; an empty footer without them', async () => {
  const { page, context, errors } = await openWith(partners);
  await navigate(page, '/partners/', 'partners-page');
  await quiet(page);

  await page.click('.partners-page .card-footer a#\\37 ');
  await page.waitForSelector('.page-current[data-name="partner-page"]');
  await settled(page);
  await quiet(page);
  assert.equal(await page.textContent('.page-current .partner-name'), 'Green Books');
  const [full] = await cards(page, 'partner-page');
  assert.equal(full.text, LONG);
  assert.equal(full.text.length, 250);
  const footer = await page.$$eval('.page-current .card-footer a', (links) => links.map((a) => [a.className, a.getAttribute('href'), a.getAttribute('target'), a.textContent.trim()]));
  assert.deepEqual(footer, [
    ['link partner-location', '#', null, 'Buea'],
    ['link external partner-contact', 'tel:+237677000111', null, 'phone_fill'],
    ['link external partner-contact', 'https://green-books.example/', null, 'world_fill'],
  ]);
  await goBack(page);

  await page.click('.partners-page .card-footer a#\\31 2');
  await page.waitForSelector('.page-current[data-name="partner-page"]');
  await settled(page);
  await quiet(page);
  assert.equal(await page.textContent('.page-current .partner-name'), 'Kids Science Club');
  assert.equal((await cards(page, 'partner-page')).length, 1);
  assert.equal(await page.locator('.page-current .card-footer a').count(), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test('an unknown partner id leaves the full card and its title empty', async () => {
  const { page, context } = await openWith(partners);
  await navigate(page, '/partner/99/', 'partner-page');
  await page.waitForTimeout(300);
  assert.equal(await page.textContent('.page-current .partner-name'), '');
  assert.equal(await page.locator('.page-current .card').count(), 0);
  await context.close();
});

test('with the shipped content the list shows its title and no card, and no message', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  await page.waitForFunction(() => _store_generation('userData') > 0);
  await quiet(page);
  await navigate(page, '/partners/', 'partners-page');
  await quiet(page);
  assert.equal(await page.textContent('.partners-page .module-name'), 'Zelu Zozarez Partners');
  assert.equal(await page.locator('.partners-page .card').count(), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a record without a partner list shows the no-content message', async () => {
  const records = fixtureSnapshot((record) => { delete record.assets_perm.partners; });
  const { page, context } = await openOnFixture(program, { records });
  await navigate(page, '/partners/', 'partners-page');
  await page.waitForSelector('.dialog.modal-in:has-text("Your content did not load successfully!")');
  assert.equal(await page.locator('.partners-page .card').count(), 0);
  await context.close();
});
