// The settings view with the class switch, and learner profiles with the profile chooser.
import test from 'node:test';
import assert from 'node:assert/strict';
import { goBack, navigate, readStore, seedStore, settled, useProgram } from './harness.mjs';
import { fixtureSnapshot, loaderShown, openDialogs, openOnFixture, picture, startUpDone, waitUntil } from './shell-fixtures.mjs';

const program = useProgram(test);

const year = new Date().getFullYear();

async function openSettings(page) {
  await navigate(page, '/settings/', 'settings-page');
  await page.waitForFunction(() => document.querySelectorAll('#zelu-users-fab > a').length > 0);
}

function account(page) {
  return page.evaluate(() => [...document.querySelectorAll('#user-account .account-details > *')].map((line) => line.textContent));
}

for (const [locale, texts] of [
  ['en-US', {
    title: 'SETTINGS', current: 'Current User',
    account: ['User details:', 'Name: Class 5', 'Gender: Girl', 'Class: Class 5', 'School: Hill Top School',
      'Educational System: Primary', '', 'Focal point: 677000111'],
  }],
  ['fr-FR', {
    title: 'PARAMETRES', current: 'Utilisateur actuel',
    account: ["L'utilisateur", 'Nom : Class 5', 'Genre : Girl', 'Classe : Class 5', 'École : Hill Top School',
      'Système Éducatif : Primary', '', 'Point focal : 677000111'],
  }],
]) {
  test(`the settings view in ${locale}: account, class buttons in class-list order, toolbar label`, async () => {
    const records = fixtureSnapshot();
    records.f3.user.name = '';
    const { page, context, errors } = await openOnFixture(program, { locale, records });
    await openSettings(page);
    const view = await page.evaluate(() => ({
      title: document.querySelector('.settings-page .module-name').textContent,
      current: document.querySelector('.settings-page .current-user').textContent,
      buttons: [...document.querySelectorAll('#zelu-users-fab > a')].map((a) => ({
        label: a.querySelector('.fab-label').textContent,
        key: a.querySelector('i.zelu-add-contact').dataset.key,
        glyph: a.querySelector('i').textContent,
      })),
      toolbars: [...document.querySelectorAll('.zelu-toolbar-text')].map((label) => label.textContent),
      phone: document.querySelector('#user-account a.link.external').getAttribute('href'),
    }));
    assert.equal(view.title, texts.title);
    assert.equal(view.current, texts.current);
    assert.deepEqual(view.buttons, [
      { label: 'Class 1', key: '1', glyph: 'person' },
      { label: 'Class 2', key: '2', glyph: 'person' },
      { label: 'Class 4', key: '4', glyph: 'person' },
      { label: 'User 3', key: '3', glyph: 'person' },
      { label: 'Class 6', key: '6', glyph: 'person' },
      { label: 'Class 5', key: '5', glyph: 'person' },
    ]);
    // Every bottom toolbar of the document, the home view's too.
    assert.deepEqual(view.toolbars, [`Made in Cameroon © ${year}`, `Made in Cameroon © ${year}`]);
    assert.deepEqual(await account(page), texts.account);
    assert.equal(view.phone, 'tel:+237677000111');
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('the account block leaves out a missing name and a school without a name', async () => {
  const { page, context } = await openOnFixture(program);
  await openSettings(page);
  await page.evaluate(() => _display_user_in_settings({
    ...students.f5.user, name: '', school: [{ school_id: '3', school_name: '' }],
  }));
  assert.deepEqual(await account(page), ['User details:', 'Gender: Girl', 'Class: Class 5', 'Educational System: Primary', '', 'Focal point: 677000111']);
  await context.close();
});

// Opens the class menu and clicks the button of class `key`.
async function pickClass(page, key) {
  if (!(await page.locator('.settings-page .zelu-contact-fab.fab-opened').count())) {
    await page.click('.settings-page .zelu-contact-fab > a');
  }
  await page.click(`#zelu-users-fab > a[data-key="${key}"]`);
  await page.waitForSelector('.dialog.modal-in');
}

test('switching class, cancelled and confirmed, and back to the start class without pictures', async () => {
  const { page, context } = await openOnFixture(program);
  await openSettings(page);

  await pickClass(page, '2');
  assert.deepEqual(await openDialogs(page), [{
    title: 'Zelu Zozarez Users',
    text: 'You are about to switch users, we will make this fast and easy for you.',
  }]);
  await page.click('.dialog.modal-in .dialog-button:first-child'); // Cancel
  await page.waitForTimeout(300);
  assert.equal((await readStore(page, 'userData')).userData._key, '5');

  await pickClass(page, '2');
  await page.click('.dialog.modal-in .dialog-button:last-child'); // OK
  assert.equal(await loaderShown(page), true);
  await page.waitForFunction(() => document.querySelector('#menu-bar').textContent === 'Zelu Zozarez: Class 2');
  const switched = await page.evaluate(async () => ({
    same: JSON.stringify(await getItem('userData')) === JSON.stringify(students.f2),
    picture: await get_img('1.jpg'),
  }));
  assert.deepEqual(switched, { same: true, picture });
  assert.equal((await account(page))[1], 'Name: Class 2');
  await page.waitForFunction(() => !document.documentElement.classList.contains('with-modal-preloader'));

  // Back to class 5: its entry in the class list is the copy saved at start.
  await pickClass(page, '5');
  await page.click('.dialog.modal-in .dialog-button:last-child');
  await page.waitForFunction(() => document.querySelector('#menu-bar').textContent === 'Zelu Zozarez: Class 5');
  const back = await page.evaluate(async () => {
    const record = await getItem('userData');
    return { keys: Object.keys(record), picture: await get_img('1.jpg') };
  });
  assert.deepEqual(back, { keys: ['_key', 'user', 'assets_perm', 'assets_temp', 'career', 'quiz'], picture: undefined });
  await context.close();
});

test('a switch with no class list, or to a key it lacks, changes nothing', async () => {
  const { page, context } = await openOnFixture(program);
  const before = (await readStore(page, 'userData')).userData;
  await page.evaluate(() => _switch_users('9'));
  await seedStore(page, { users: null });
  await page.evaluate(() => _switch_users('2'));
  assert.deepEqual((await readStore(page, 'userData')).userData, before);
  await page.evaluate(() => _display_zelu_users_fab(null, '#zelu-contacts'));
  assert.equal(await page.locator('#zelu-contacts > a').count(), 4);
  await context.close();
});

// The profile chooser's entries: [value, text, selected].
function chooser(page) {
  return page.evaluate(() => [...document.querySelectorAll('select#psuedo-users option')].map((option) => [option.value, option.textContent, option.selected]));
}

async function openChooser(page) {
  await page.click('.page[data-name="index-page"] .zelu-contact-fab > a');
  await page.click('#add-psuedo-user');
  await page.waitForSelector('.popup-psuedo-users.modal-in');
  await page.waitForFunction(() => document.querySelectorAll('select#psuedo-users option').length >= 2);
}

// Chooses "Add Student" and answers the prompt with `name` (or cancels with null).
async function addStudent(page, name) {
  await page.selectOption('select#psuedo-users', 'add-student');
  await page.waitForSelector('.dialog.modal-in .dialog-input');
  assert.deepEqual(await openDialogs(page), [{ title: 'Zelu Zozarez', text: 'Add Student' }]);
  if (name === null) {
    await page.click('.dialog.modal-in .dialog-button:first-child');
    return;
  }
  await page.fill('.dialog.modal-in .dialog-input', name);
  await page.click('.dialog.modal-in .dialog-button:last-child');
}

test('profiles: two with the same name, the chooser filtered by class, and the choice reloads with f5', async () => {
  const { page, context } = await openOnFixture(program);
  await seedStore(page, { psuedo_users: [{ id: 1, name: 'Bola', class: '2' }] });
  await openChooser(page);
  assert.deepEqual(await chooser(page), [['', 'Choose Student', true], ['add-student', 'Add Student', false]]);

  await addStudent(page, 'Ada');
  await page.waitForFunction(() => document.querySelector('.dialog.modal-in .dialog-title')?.textContent === 'Adding Ada');
  await page.waitForFunction(() => document.querySelectorAll('select#psuedo-users option').length === 3);
  assert.deepEqual(await chooser(page), [['', 'Choose Student', false], ['2', 'Ada', true], ['add-student', 'Add Student', false]]);
  await page.waitForFunction(() => !document.querySelector('.dialog.modal-in'));

  await addStudent(page, 'Ada');
  await page.waitForFunction(() => document.querySelectorAll('select#psuedo-users option').length === 4);
  const { psuedo_users } = await readStore(page, 'psuedo_users');
  assert.deepEqual(psuedo_users, [
    { id: 1, name: 'Bola', class: '2' },
    { id: 2, name: 'Ada', class: '5' },
    { id: 3, name: 'Ada', class: '5' },
  ]);
  await page.waitForFunction(() => !document.querySelector('.dialog.modal-in'));

  // A class switch lasts until the choice reloads the program.
  await page.evaluate(() => setItem('userData', students.f2));
  await page.selectOption('select#psuedo-users', '3');
  const reloaded = page.waitForEvent('load');
  await page.click('#add-psuedo-user-btn');
  await page.waitForFunction(() => document.querySelector('.dialog.modal-in .dialog-title')?.textContent === 'Welcome back Ada');
  await reloaded;
  await startUpDone(page);
  const after = await readStore(page, 'psuedo_user', 'psuedo_users', 'userData');
  assert.deepEqual(after.psuedo_user, { id: 3, name: 'Ada', class: '5' });
  assert.equal(after.psuedo_users.length, 3);
  assert.equal(after.userData._key, '5');
  await context.close();
});

test('the chooser refuses an empty choice; a cancelled prompt adds nobody; an empty name is kept', async () => {
  const { page, context } = await openOnFixture(program);
  // Each message closes itself; the next step waits for that, as a timed close would
  // otherwise close the next dialog.
  const closedByItself = () => page.waitForFunction(() => !document.querySelector('.dialog.modal-in'));
  await openChooser(page);
  await page.click('#add-psuedo-user-btn');
  await page.waitForSelector('.dialog.modal-in');
  assert.deepEqual(await openDialogs(page), [{ title: 'You must choose a user, create one and start', text: null }]);
  await closedByItself();

  await addStudent(page, null);
  await page.waitForFunction(() => document.querySelector('.dialog.modal-in .dialog-title')?.textContent === 'Leaving...');
  assert.equal((await readStore(page, 'psuedo_users')).psuedo_users, null);
  await closedByItself();

  // "Add Student" is still selected: the confirm button refuses it too.
  await page.click('#add-psuedo-user-btn');
  await page.waitForFunction(() => document.querySelector('.dialog.modal-in .dialog-title')?.textContent === 'You must choose a user, create one and start');
  await closedByItself();

  await page.selectOption('select#psuedo-users', '');
  await addStudent(page, '');
  await waitUntil(page, async () => (await getItem('psuedo_users'))?.length === 1);
  assert.deepEqual((await readStore(page, 'psuedo_users')).psuedo_users, [{ id: 1, name: '', class: '5' }]);
  await context.close();
});

test('a typed name with markup is shown as text in the chooser and the messages, never run', async () => {
  const name = '<img src="x" onerror="window.ranMarkup = true">Eve';
  const { page, context } = await openOnFixture(program);
  await openChooser(page);
  await addStudent(page, name);
  await page.waitForFunction((text) => document.querySelector('.dialog.modal-in .dialog-title')?.textContent === text, `Adding ${name}`);
  await page.waitForFunction(() => document.querySelectorAll('select#psuedo-users option').length === 3);
  assert.deepEqual(await chooser(page), [['', 'Choose Student', false], ['1', name, true], ['add-student', 'Add Student', false]]);
  await page.waitForFunction(() => !document.querySelector('.dialog.modal-in'));
  const reloaded = page.waitForEvent('load');
  await page.click('#add-psuedo-user-btn');
  await page.waitForFunction((text) => document.querySelector('.dialog.modal-in .dialog-title')?.textContent === text, `Welcome back ${name}`);
  assert.equal(await page.evaluate(() => document.querySelectorAll('.dialog img, #psuedo-users img').length), 0);
  assert.equal(await page.evaluate(() => window.ranMarkup), undefined);
  await reloaded;
  await startUpDone(page);
  assert.equal((await readStore(page, 'psuedo_user')).psuedo_user.name, name);
  await context.close();
});

test('going back from the settings view and opening it again builds it afresh', async () => {
  const { page, context } = await openOnFixture(program);
  await openSettings(page);
  await goBack(page);
  await settled(page);
  await openSettings(page);
  assert.equal(await page.locator('#zelu-users-fab > a').count(), 6);
  assert.equal(await page.locator('#user-account .account-card').count(), 1);
  await context.close();
});
