// The videos: the subject list in map order, one player frame per video with its frame settings
// and a source made of the installation's `video_base` setting, "/embed/" and the video id,
// the test link, and cards that are built without any network.
import test from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { navigate, openApp, settled, useProgram } from './harness.mjs';
import { quiet, useRecord } from './assessment-fixtures.mjs';
import { openDialogs } from './shell-fixtures.mjs';
import { resourcesRecord } from './notes-fixtures.mjs';

// A stand-in video service on loopback: every path it is asked for, and a small page back.
const requested = [];
const videoService = createServer((request, response) => {
  requested.push(request.url);
  response.writeHead(200, { 'Content-Type': 'text/html' });
  response.end('<!doctype html><title>player</title><p>player</p>');
});
await new Promise((resolve) => videoService.listen(0, '127.0.0.1', resolve));
test.after(() => new Promise((resolve) => videoService.close(resolve)));
// A trailing slash in the setting does not double the one before "embed".
const settings = { video_base: `http://127.0.0.1:${videoService.address().port}/player/` };
const program = useProgram(test, { settings });

const ALLOW = 'accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture';

const withVideos = () => resourcesRecord((r) => {
  r.assets_temp.videos = {
    Science: [{ id: '5', title: 'Seeds', topic: 'Plants', link: 'aaaaaaaaaaa' }],
    'Social Studies': [
      { id: '21', title: 'Our market day', topic: 'Markets', link: 'Mk7-x_Q1zZb' },
      { id: '22', title: 'Roads and bridges', topic: 'Roads', link: 'Rd9pQ2wXy0c' },
    ],
  };
});

test('a subject with a blank opens one player frame per video, from the setting, with its test link', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  await useRecord(page, withVideos());
  await navigate(page, '/videos/', 'videos-page');
  await quiet(page);
  assert.equal(await page.textContent('.videos-page .module-name'), 'MY CLASS VIDEOS');
  assert.deepEqual(await page.$$eval('.videos-page #notes-subject-list li', (items) => items.map((li) => [
    li.querySelector('.el-box').textContent, li.querySelector('a.button.panel-close').textContent,
    li.querySelector('a.button.panel-close').getAttribute('href'),
  ])), [['Sci', 'Science', '/video/Science/'], ['Soc', 'Social Studies', '/video/Social Studies/']]);

  requested.length = 0;
  await page.click('.videos-page a:text-is("Social Studies")');
  await page.waitForSelector('.page-current[data-name="video-page"]');
  await settled(page);
  assert.equal(await page.evaluate(() => mainView.router.currentRoute.params.index), 'Social Studies');
  assert.equal(await page.textContent('.page-current .subject-title'), 'Social Studies');
  const cards = await page.$$eval('.page-current #topic-list > .card', (els) => els.map((card) => {
    const frame = card.querySelector('iframe');
    return {
      classes: card.className,
      id: card.id,
      data: [card.dataset.link, card.dataset.id],
      frames: card.querySelectorAll('iframe').length,
      frame: Object.fromEntries(['width', 'height', 'frameborder', 'allow', 'allowfullscreen', 'src'].map((name) => [name, frame.getAttribute(name)])),
      quiz: [card.querySelector('.card-footer a').textContent, card.querySelector('.card-footer a').getAttribute('href')],
    };
  }));
  const base = settings.video_base.replace(/\/$/, '');
  const card = (id, link) => ({
    classes: 'card vid', id, data: [link, id], frames: 1,
    frame: { width: '100%', height: '300', frameborder: '0', allow: ALLOW, allowfullscreen: '', src: `${base}/embed/${link}` },
    quiz: ['Social Studies Quiz', '/evaluation/Social Studies/'],
  });
  assert.deepEqual(cards, [card('21', 'Mk7-x_Q1zZb'), card('22', 'Rd9pQ2wXy0c')]);
  // Each frame asks the video service for its own player.
  const deadline = Date.now() + 10000;
  while (requested.length < 2 && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 50));
  assert.deepEqual([...requested].sort(), ['/player/embed/Mk7-x_Q1zZb', '/player/embed/Rd9pQ2wXy0c']);
  // The title and the topic are carried, never shown.
  const shown = await page.textContent('.page-current');
  assert.ok(!/Our market day|Roads and bridges|Markets/.test(shown), shown);

  await page.click('.page-current a:text-is("Social Studies Quiz")');
  await page.waitForSelector('.page-current[data-name="evaluation-page"]');
  assert.equal(await page.evaluate(() => mainView.router.currentRoute.params.index), 'Social Studies');
  assert.deepEqual(errors, []);
  await context.close();
});

test('without a network the cards are built all the same, with no message of their own', async () => {
  const { page, context } = await openApp(program.browser, program.server, {
    beforeLoad: (context) => context.route(`${settings.video_base}**`, (route) => route.abort('internetdisconnected')),
  });
  await useRecord(page, withVideos());
  await page.evaluate(() => Object.defineProperty(navigator, 'onLine', { get: () => false }));
  await navigate(page, '/video/Social Studies/', 'video-page');
  await quiet(page);
  assert.equal(await page.locator('.page-current #topic-list > .card.vid iframe').count(), 2);
  assert.deepEqual(await openDialogs(page), []);
  assert.equal(await page.locator('.toast').count(), 0);
  await context.close();
});

test('missing videos: the subject list reports it, a subject without videos has no cards', async () => {
  const noVideos = resourcesRecord((r) => { delete r.assets_temp.videos; });
  {
    const { page, context } = await openApp(program.browser, program.server);
    await useRecord(page, noVideos);
    await navigate(page, '/videos/', 'videos-page');
    await page.waitForSelector('.dialog.modal-in .dialog-text', { timeout: 15000 });
    assert.deepEqual(await openDialogs(page), [{ title: null, text: 'Your content did not load successfully! <br>Please go to settings and click on UPDATE INFORMATION  ' }]);
    assert.equal(await page.innerHTML('.videos-page #notes-subject-list ul'), '');
    await context.close();
  }
  {
    const { page, context } = await openApp(program.browser, program.server);
    await useRecord(page, withVideos());
    await navigate(page, '/video/Mathematics/', 'video-page');
    await quiet(page);
    assert.equal(await page.innerHTML('.page-current #topic-list'), '');
    assert.deepEqual(await openDialogs(page), []);
    await context.close();
  }
});
