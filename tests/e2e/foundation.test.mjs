// The entry view, the application object with its routes, and the store contract.
import test from 'node:test';
import assert from 'node:assert/strict';
import { goBack, navigate, openApp, settled, useProgram } from './harness.mjs';

const program = useProgram(test);

// Start-up writes the class list and reads the store while the page is new: store tests wait
// until it has saved the copy of the start record.
function startUpDone(page) {
  return page.evaluate(async () => {
    for (let tries = 0; tries < 400; tries += 1) {
      const users = await getItem('users');
      if (Array.isArray(users) && users.some((entry) => entry && 'quiz' in entry)) return;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error('start-up did not save the copy of the start record');
  });
}

test('the entry view loads every library and the application without console errors', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  await page.waitForTimeout(1500);
  const loaded = await page.evaluate(async () => {
    const banners = {};
    for (const script of document.scripts) {
      const src = script.getAttribute('src');
      if (src && !/db\.js|functions\.js/.test(src)) banners[src.split('/').pop()] = (await (await fetch(src)).text()).slice(0, 300);
    }
    return {
      banners,
      globals: [typeof Framework7, typeof Template7, typeof jQuery, typeof students, typeof Chart,
        typeof localforage, typeof jQuery.fn.dataTable],
      app: app.name + ' ' + app.id,
      rootEl: app.root[0].id,
      zelu,
      mainViewEl: mainView.el.classList.contains('view-main'),
      routes: app.routes.length,
      themeClass: document.body.classList.contains('color-theme-pink'),
      scripts: [...document.scripts].map((s) => s.getAttribute('src')).filter(Boolean),
      styles: [...document.querySelectorAll('link[rel=stylesheet]')].map((l) => l.getAttribute('href')),
      settingsKeys: Object.keys(zeluHost.settings).sort(),
    };
  });
  assert.deepEqual(errors, []);
  // The libraries served are exactly the pinned versions.
  const versions = {
    'framework7.min.js': /Framework7 3\.6\.2/, 'template7.min.js': /Template7 1\.3\.5/,
    'jquery-3.6.3.slim.min.js': /jQuery v3\.6\.3 -ajax.*-effects/, 'Chart.min.js': /Version: 2\.7\.2/,
    'localforage.min.js': /Version 1\.7\.3/, 'jquery.dataTables.min.js': /DataTables 1\.10\.19/,
  };
  for (const [file, version] of Object.entries(versions)) assert.match(loaded.banners[file], version, file);
  assert.deepEqual(loaded.globals, ['function', 'function', 'function', 'object', 'function', 'object', 'function']);
  assert.equal(loaded.app, 'zelu zozarez app.zozarez.zelu');
  assert.equal(loaded.rootEl, 'app');
  assert.deepEqual(loaded.zelu, {
    country_mock: 'country-mock', school_mock: 'school-mock', teacher_mock: 'teacher-mock',
    mock_mode: 'mock-category', status_: 'test',
  });
  assert.equal(loaded.mainViewEl, true);
  // The 27 routes of the views, and the progress report's.
  assert.equal(loaded.routes, 28);
  assert.equal(loaded.themeClass, true);
  assert.deepEqual(loaded.scripts.map((s) => s.split('/').pop()), [
    'framework7.min.js', 'template7.min.js', 'jquery-3.6.3.slim.min.js', 'db.js', 'Chart.min.js',
    'localforage.min.js', 'jquery.dataTables.min.js', 'functions.js',
  ]);
  assert.deepEqual(loaded.styles.map((s) => s.split('/').pop()), ['framework7.min.css', 'framework7-icons.css', 'my-app.css']);
  assert.deepEqual(loaded.settingsKeys, ['contact_mail', 'messaging_base', 'report_mail', 'service_base', 'video_base']);
  // The icon font is served and usable.
  const fontLoaded = await page.evaluate(async () => {
    await document.fonts.load('20px Framework7 Icons');
    return document.fonts.check('20px Framework7 Icons');
  });
  assert.equal(fontLoaded, true);
  await context.close();
});

test('routes push and pop pages and hand path segments over unchanged', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  await page.evaluate(() => {
    window.seen = [];
    Dom7(document).on('page:init', (event) => window.seen.push({ name: event.detail.route.name, params: event.detail.route.params }));
  });
  const cases = [
    { url: '/notes/Social Studies/', name: 'notes', params: { index: 'Social Studies' } },
    { url: '/evaluation/Mathematics/', name: 'evaluation', params: { index: 'Mathematics' } },
    { url: '/detailed-notes/Health Education/3/', name: 'detailed-notes', params: { subject: 'Health Education', index: '3' } },
    { url: '/partner/7/', name: 'partner', params: { index: '7' } },
  ];
  const open = async (url) => {
    const before = await page.evaluate(() => window.seen.length);
    await settled(page);
    await page.evaluate((route) => mainView.router.navigate(route), url);
    await page.waitForFunction((n) => window.seen.length > n, before);
    await settled(page);
  };
  for (const c of cases) {
    await open(c.url);
    const last = await page.evaluate(() => window.seen[window.seen.length - 1]);
    assert.deepEqual(last, { name: c.name, params: c.params }, c.url);
    await goBack(page);
  }
  // Opening a route again initialises a new page; going back removes it.
  await open('/notes/Social Studies/');
  assert.equal(await page.evaluate(() => window.seen.length), cases.length + 1);
  assert.equal(await page.evaluate(() => document.querySelectorAll('.view-main > .page').length), 2);
  await goBack(page);
  assert.equal(await page.evaluate(() => document.querySelectorAll('.view-main > .page').length), 1);
  await context.close();
});

test('a route whose template is absent receives the entry view as a second home page', async () => {
  const { page, context } = await openApp(program.browser, program.server);
  for (const route of ['/logout/', '/subjects/', '/tutor-profile/']) {
    await navigate(page, route, 'index-page');
    assert.equal(await page.evaluate(() => document.querySelectorAll('.view-main > .page[data-name="index-page"]').length), 2, route);
    await goBack(page);
    assert.equal(await page.evaluate(() => document.querySelectorAll('.view-main > .page').length), 1, route);
  }
  await context.close();
});

test('the store keeps issue order, stores copies and never rejects', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  const result = await page.evaluate(async () => {
    const out = {};
    out.neverWritten = await getItem('never_written_key');
    // Unawaited writes, then reads: each read sees the writes issued before it.
    const value = { list: [1, 2], name: 'first' };
    setItem('order_a', value);
    value.name = 'changed after storing';
    value.list.push(3);
    const readA = getItem('order_a');
    setItem('order_b', 'b1');
    setItem('order_b', 'b2');
    setItem('order_c', 1);
    const readBC = Promise.all([getItem('order_b'), getItem('order_c')]);
    setItem('order_c', 2);
    const readC2 = getItem('order_c');
    out.a = await readA;
    [out.b, out.c1] = await readBC;
    out.c2 = await readC2;
    out.undefinedStored = await setItem('undef', undefined);
    out.undefinedRead = await getItem('undef');
    // Large values keep the order too.
    const big = { imgs: Array.from({ length: 200 }, (_, i) => ({ name: `${i}.jpg`, file: 'x'.repeat(5000) })) };
    setItem('userData', big);
    setItem('small', 's');
    out.bigRead = (await userData()).imgs.length;
    out.returned = await setItem('returned', { n: 1 });
    // merge = 'users': appended to the class list, entries without _key dropped.
    await setItem('users', [{ _key: '1' }, { nokey: true }]);
    out.mergeResolves = await setItem('merged', { _key: '9', n: 9 }, 'users');
    // The merge itself is not waited for; it has landed once a later write has.
    await new Promise((resolve) => setTimeout(resolve, 50));
    await setItem('after_merge', 1);
    out.users = await getItem('users');
    return out;
  });
  assert.equal(result.neverWritten, null);
  assert.deepEqual(result.a, { list: [1, 2], name: 'first' });
  assert.equal(result.b, 'b2');
  assert.equal(result.c1, 1);
  assert.equal(result.c2, 2);
  assert.equal(result.undefinedStored, null);
  assert.equal(result.undefinedRead, null);
  assert.equal(result.bigRead, 200);
  assert.deepEqual(result.returned, { n: 1 });
  assert.deepEqual(result.mergeResolves, { _key: '9', n: 9 });
  assert.deepEqual(result.users, [{ _key: '1' }, { _key: '9', n: 9 }]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('merging into an absent class list makes a list of the one value', async () => {
  const { page, context } = await openApp(program.browser, program.server, {
    beforeLoad: (ctx) => ctx.addInitScript(() => { window.indexedDB.deleteDatabase('localforage'); }),
  });
  await startUpDone(page);
  const users = await page.evaluate(async () => {
    await setItem('users', null);
    await setItem('one', { _key: '3' }, 'users');
    await new Promise((resolve) => setTimeout(resolve, 100));
    return getItem('users');
  });
  assert.deepEqual(users, [{ _key: '3' }]);
  await context.close();
});

test('a failing storage is logged and reads and writes resolve to nothing', async () => {
  const { page, context, errors } = await openApp(program.browser, program.server);
  await startUpDone(page);
  const result = await page.evaluate(async () => {
    localforage.getItem = () => Promise.reject(new Error('disk gone'));
    localforage.setItem = () => Promise.reject(new Error('disk gone'));
    const read = await getItem('failing_read');
    const written = await setItem('failing_write', 1);
    const record = await userData();
    return { kinds: [typeof read, typeof written, typeof record] };
  });
  assert.deepEqual(result.kinds, ['undefined', 'undefined', 'undefined']);
  // Each failure is on the console, naming the key (the start-up's own reads may fail too).
  for (const logged of ['cannot read "failing_read"', 'cannot write "failing_write"', 'cannot read "userData"']) {
    assert.ok(errors.some((e) => e.includes(logged) && e.includes('disk gone')), logged);
  }
  const circular = await page.evaluate(async () => {
    const value = {};
    value.fn = () => 1;  // functions cannot be stored
    return typeof (await setItem('fn', value));
  });
  assert.equal(circular, 'undefined');
  await context.close();
});
