// Drives the real window (WebKitGTK, under the X display it is given) with the shipped content
// and captures it: home.png once start-up is over, marked-test.png after the Mathematics topic
// test with the most questions has been marked with its first answer wrong. Run by scripts/screenshots.sh.
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';

const root = path.resolve(import.meta.dirname, '..');
const binary = process.env.ZELU_BINARY || path.join(root, 'build', 'zelu-primary');
const out = path.resolve(process.argv[2] || path.join(root, 'docs', 'screenshots'));
const title = 'Zelu Zozarez Rozodav';
// How long the page holds still after asking for a picture: on a busy machine the window's
// pixels trail the page by seconds.
const hold = 15000;

// Runs in every view of the window; asks for a picture with a line "SHOT <name>".
const steps = `
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const until = async (check) => { while (!check()) await pause(100); };
  const quiet = () => !document.documentElement.classList.contains('with-modal-preloader') &&
    !document.querySelector('.dialog.modal-in') && mainView.router.allowPageChange;
  const painted = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  async function shot(name) { await painted(); console.log('SHOT ' + name); await pause(${hold}); }
  if (window.top === window) window.addEventListener('load', async function () {
    try {
      await until(() => typeof mainView === 'object' && document.querySelector('.home-mcqs')?.textContent);
      await pause(1500);
      await until(quiet);
      await shot('home');

      mainView.router.navigate('/evaluation/Mathematics/');
      await until(() => document.querySelector('.popup-zelu.modal-in .subj-topics'));
      await pause(800);
      await until(quiet);
      // The topic with the most questions.
      const counts = {};
      for (const question of (await getItem('userData')).assets_temp.mcqs.Mathematics) {
        for (const topic of question.topic_arr || []) counts[topic.name] = (counts[topic.name] || 0) + 1;
      }
      const rows = [...document.querySelectorAll('.popup-zelu.modal-in .subj-topics')];
      rows.sort((a, b) => (counts[b.dataset.subject] || 0) - (counts[a.dataset.subject] || 0));
      rows[0].click();
      await until(() => document.querySelector('.evaluation-page #submit')?.offsetParent);
      await pause(800);
      await until(quiet);
      // Every answer right but the first.
      const count = document.querySelectorAll('.evaluation-page input[value="a"]').length;
      for (let i = 0; i < count; i++) {
        const pick = document.querySelector('.evaluation-page input[name="question' + i + '"][value="' + (i === 0 ? 'b' : 'a') + '"]');
        if (pick) pick.click();
      }
      document.querySelector('.evaluation-page #submit').click();
      await until(() => document.querySelector('.popup-zelu-results.modal-in'));
      await pause(1500);
      document.querySelector('.popup-zelu-results #psuedo-btn').click();
      await until(() => !document.querySelector('.popup-zelu-results.modal-in'));
      await pause(800);
      document.querySelector('.evaluation-page .page-content').scrollTop = 0;
      await shot('marked-test');
      console.log('SHOT done');
    } catch (error) {
      console.log('SHOT failed ' + error);
    }
  });
`;

function x(command, ...args) {
  return execFileSync(command, args, { encoding: 'utf8' });
}

function windowId() {
  const ids = x('xdotool', 'search', '--name', title).trim().split('\n').filter(Boolean);
  const shown = ids.find((id) => x('xwininfo', '-id', id).includes('IsViewable'));
  if (!shown) throw new Error('the window is not shown');
  return shown;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Writes the window's picture once it has stopped changing.
async function capture(name) {
  const id = windowId();
  const grab = () => execFileSync('sh', ['-c', `xwd -silent -id ${id} | xwdtopnm 2>/dev/null`], { maxBuffer: 1 << 26 });
  let picture = grab();
  for (let tries = 0; tries < 20; tries++) {
    await sleep(1000);
    const next = grab();
    if (next.equals(picture)) break;
    picture = next;
  }
  const file = path.join(out, `${name}.png`);
  // A palette of 256 colours keeps the pictures small enough to commit.
  execFileSync('sh', ['-c', `pnmquant 256 2>/dev/null | pnmtopng -compression 9 > "${file}"`], { input: picture });
  console.log(`wrote ${path.relative(process.cwd(), file)}`);
}

mkdirSync(out, { recursive: true });
const dir = mkdtempSync(path.join(tmpdir(), 'zelu-screenshots-'));
const script = path.join(dir, 'steps.js');
writeFileSync(script, steps);
const child = spawn('stdbuf', ['-oL', '-eL', binary, '--data-dir', dir, '--run-script', script], {
  env: { ...process.env, LANG: 'en_US.UTF-8', LANGUAGE: '', LC_ALL: '', LC_MESSAGES: '' },
  stdio: ['ignore', 'pipe', 'pipe'],
});
const timer = setTimeout(() => finish('no picture within two minutes'), 120000);
let finished = false;
function finish(problem) {
  if (finished) return;
  finished = true;
  clearTimeout(timer);
  child.kill('SIGTERM');
  rmSync(dir, { recursive: true, force: true });
  if (problem) {
    console.error(`screenshots: ${problem}`);
    process.exitCode = 1;
  }
}
for (const stream of [child.stdout, child.stderr]) {
  createInterface({ input: stream }).on('line', (line) => {
    const at = line.indexOf('SHOT ');
    if (at < 0) return;
    const what = line.slice(at + 5);
    if (what === 'done') finish();
    else if (what.startsWith('failed')) finish(what);
    else capture(what);
  });
}
child.once('exit', (code) => finish(code ? `the program stopped (${code})` : null));
