// The bilingual text table: its keys, the language rule, the placeholders and the misses.
import test from 'node:test';
import assert from 'node:assert/strict';
import { openApp, useProgram } from './harness.mjs';

const program = useProgram(test);

// The page's language is made switchable, so one page can try every tag: the table must read
// the language again at every call.
async function openWithLanguage(locale = 'en-US') {
  return openApp(program.browser, program.server, {
    locale,
    beforeLoad: (context) => context.addInitScript(() => {
      const real = Object.getOwnPropertyDescriptor(Navigator.prototype, 'language').get;
      Object.defineProperty(Navigator.prototype, 'language', {
        configurable: true,
        get() { return window.languageForTest ?? real.call(this); },
      });
    }),
  });
}

test('the table has 137 keys, and those of the practice and the report, each with an English and a French text', async () => {
  const { page, context } = await openWithLanguage();
  const table = await page.evaluate(() => _lang_table('A', 'B', 'C', 'D', 'E'));
  const keys = Object.keys(table);
  // The views' 137, and 41 for practising mistakes, the progress report and its marksheet file.
  assert.equal(keys.length, 137 + 41);
  for (const key of keys) {
    assert.equal(typeof table[key].en, 'string', `${key} en`);
    assert.equal(typeof table[key].fr, 'string', `${key} fr`);
    assert.ok(table[key].en.length > 0 && table[key].fr.length > 0, key);
  }
  // The keys the views ask for, first and last of the table and a few in between.
  for (const key of ['student_greeting', 'ans', 'home_news', 'teacher_title', 'loading_text', 'no_content_msg']) {
    assert.ok(keys.includes(key), key);
  }
  assert.ok(!keys.includes('home_results'));
  await context.close();
});

test('the language follows the web view at every call: a tag beginning with "fr" is French', async () => {
  const { page, context } = await openWithLanguage();
  const cases = [
    { tag: 'fr-FR', want: 'Vous êtes en ligne' },
    { tag: 'fr-CA', want: 'Vous êtes en ligne' },
    { tag: 'fr', want: 'Vous êtes en ligne' },
    { tag: 'de-DE', want: 'You are online!' },
    { tag: 'en-GB', want: 'You are online!' },
    { tag: 'en-US', want: 'You are online!' },
    { tag: 'FR-fr', want: 'You are online!' },
    { tag: '', want: 'You are online!' },
  ];
  for (const c of cases) {
    const got = await page.evaluate((tag) => {
      window.languageForTest = tag;
      return _lang_switcher('online');
    }, c.tag);
    assert.equal(got, c.want, c.tag || 'empty tag');
  }
  await context.close();
});

test('values are placed into the texts, and an absent one reads as null', async () => {
  const { page, context } = await openWithLanguage();
  const cases = [
    { lang: 'en-US', args: ['correct_answer', 7], want: 'Nice one! You scored 7' },
    { lang: 'fr-FR', args: ['correct_answer', 7], want: 'Bien joué ! Vous avez obtenu 7' },
    { lang: 'en-US', args: ['student_greeting', 'Good morning'], want: 'Good morning null!' },
    { lang: 'en-US', args: ['student_greeting', 'Good morning', 'Ada'], want: 'Good morning Ada!' },
    { lang: 'en-US', args: ['student_greeting', undefined, 'Ada'], want: 'null Ada!' },
    {
      lang: 'en-US',
      args: ['orientation_verdict', 'Science', 'Cameroon', 'Medicine', 'University of Buea'],
      want: 'You seem to be performing well in <b>Science</b>.<br> In <b>Cameroon</b> consider taking courses in <b>Medicine</b> at the <b>University of Buea</b>.',
    },
    {
      lang: 'fr-FR',
      args: ['teacher_subscription_processing_text', 'Ada', 'Bello'],
      want: "Veuillez Ada, faire preuve d'un peu de patience pendant que nous vous inscrivons à  <strong><em>Pr. Bello</em></strong>. <br>Cela ne prend généralement pas beaucoup de temps, mais cela dépend de votre connexion internet.",
    },
    { lang: 'fr-FR', args: ['stats_intro', 3, 'Maths', 'English'], want: 'xxx ' },
    { lang: 'fr-FR', args: ['subject_switch', 'Maths', 'Form 1'], want: 'xxx ' },
    {
      lang: 'en-US',
      args: ['subject_switch', 'Maths', 'Form 1'],
      want: 'Are you sure you want to add this subject <strong>Maths</strong>, <strong>Form 1</strong> to your subject list?. ',
    },
    // Defined twice: the second definition is the one in use.
    { lang: 'en-US', args: ['career_orientation'], want: 'MY CAREER ORIENTATION' },
    { lang: 'fr-FR', args: ['career_orientation'], want: 'MON ORIENTATION DE CARIERE' },
  ];
  for (const c of cases) {
    const got = await page.evaluate(({ lang, args }) => {
      window.languageForTest = lang;
      return _lang_switcher(...args);
    }, c);
    assert.equal(got, c.want, `${c.lang} ${c.args.join(' ')}`);
  }
  const intro = await page.evaluate(() => {
    window.languageForTest = 'en-US';
    return _lang_switcher('stats_intro', 3, 'Maths', 'English');
  });
  assert.match(intro, /^Congratulations! You have done 3 exercises so far\. You seem to be good in Maths and not very good in English\.\n\s+<br> We can tell you more\.\.\.$/);
  await context.close();
});

test('the texts other views quote keep their exact wording', async () => {
  const { page, context } = await openWithLanguage('fr-FR');
  const texts = await page.evaluate(() => {
    const out = {};
    for (const lang of ['en', 'fr']) {
      window.languageForTest = lang;
      for (const key of ['no_content_msg', 'switch_user_msg', 'loading_text', 'success', 'danger', 'offline', 'update_info', 'slogan']) {
        out[`${key}.${lang}`] = _lang_switcher(key);
      }
    }
    return out;
  });
  assert.equal(texts['no_content_msg.en'], 'Your content did not load successfully! <br>Please go to settings and click on UPDATE INFORMATION  ');
  assert.equal(texts['no_content_msg.fr'], "Vos contenus n'on pas pu chargé correctement! <br>Veuillez vous rendre dans les paramètres de Zelu Zozarez et cliquer sur MISE À JOUR DES INFORMATIONS.");
  assert.equal(texts['switch_user_msg.fr'], "Vous etes su point de changer d'utilisateur, nous ferons en sorte que cela soit rapide et facile pour vous.");
  assert.equal(texts['loading_text.fr'], 'Détends-toi et prépare-toi!<br>Zelu Tutor construit les questions juste pour vous<br><div class="text-color-green">Cars vous êtes spécial !</div>');
  assert.equal(texts['success.en'], '<span style="color: var(--zelu-green)">CONGRATULATIONS!!!</span>');
  assert.equal(texts['danger.fr'], '<span style="color: var(--zelu-red)">DESOLER!</span>');
  // The style sheet's variables draw them in #4caf50 and #f44336.
  const colours = await page.evaluate((markup) => markup.map((text) => {
    const holder = document.createElement('div');
    holder.innerHTML = text;
    document.body.append(holder);
    const colour = getComputedStyle(holder.firstChild).color;
    holder.remove();
    return colour;
  }), [texts['success.en'], texts['danger.fr']]);
  assert.deepEqual(colours, ['rgb(76, 175, 80)', 'rgb(244, 67, 54)']);
  assert.match(texts['offline.fr'], /^Vous êtes hors ligne! \S/);
  assert.equal(texts['update_info.fr'], 'MISE À JOUR');
  assert.equal(texts['slogan.fr'], 'éducation sans frontiers');
  await context.close();
});

test('a key that is not in the table gives nothing and is written to the console', async () => {
  const { page, context } = await openWithLanguage();
  const messages = [];
  page.on('console', (message) => messages.push(message.text()));
  const got = await page.evaluate(() => [_lang_switcher('home_results'), _lang_switcher('no_such_key', 1)]);
  assert.deepEqual(got, [undefined, undefined]);
  assert.ok(messages.some((text) => text.includes('home_results')));
  assert.ok(messages.some((text) => text.includes('no_such_key')));
  await context.close();
});
