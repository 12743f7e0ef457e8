// The progress report in the real window: printed through the WebKitGTK print operation into a
// PDF, and the marksheet exported twice into the desktop's Documents folder (a temporary one,
// named for the test through XDG), each export under a new name.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { probeScript, shots, startWindow } from './harness.mjs';

const script = probeScript(`
  const until = async (check, what) => {
    const end = Date.now() + 60000;
    while (!check()) {
      if (Date.now() > end) throw new Error('timed out waiting for ' + what);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  };
  await until(() => typeof _store_generation === 'function' && _store_generation('userData') > 0, 'the start-up');
  const record = await userData();
  const subject = Object.keys(record.assets_temp.mcqs).sort()[0];
  const at = (minute) => new Date(2026, 2, 2, 9, minute).getTime();
  const scores = [40, 70].map((percentage, i) => ({
    _numerical_order: i + 1, _date: at(i), subject: subject, topic: 'Topic, "' + (i + 1) + '"',
    report: { correct: [], class: record.user.class, wrong: [], percentage: percentage.toFixed(2), time: '0  :  2  :  0', _numerical_order: i + 1, qns: [] },
  }));
  const profile = { id: 1, name: 'Ama Mbah', class: record.user.class };
  await setItem('uscore_status_' + record._key, scores);
  await setItem('psuedo_users', [profile]);
  await setItem('psuedo_user', profile);
  await setItem('psuedo', scores.map((s) => ({ name: profile.name, score: { percentage: s.report.percentage, subject: s.subject, topic: s.topic, date: s._date, class: s.report.class, id: s._numerical_order, score: s } })));
  mainView.router.navigate('/report/');
  await until(() => document.querySelector('.page-current.report-page.report-ready'), 'the report');
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const toasts = [];
  for (let i = 0; i < 2; i += 1) {
    document.querySelector('.report-page .report-export').click();
    await until(() => document.querySelectorAll('.toast .toast-text').length > 0, 'the toast');
    toasts.push(document.querySelector('.toast .toast-text').textContent);
    app.toast.close();
    await until(() => document.querySelectorAll('.toast').length === 0, 'the toast to go');
  }
  probe('exported', { toasts, subject, csv: await marksheet_csv() });
  document.querySelector('.report-page .report-print').click();
  probe('printing', {});
`);

// Waits until the file exists and has stopped growing.
async function settledFile(file, timeout = 60000) {
  const deadline = Date.now() + timeout;
  let last = -1;
  for (;;) {
    const size = existsSync(file) ? statSync(file).size : -1;
    if (size > 0 && size === last) return;
    if (Date.now() > deadline) throw new Error(`${file} was not written`);
    last = size;
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
}

test('the report prints to an A4 PDF and the marksheet is saved in Documents, never over a file', { timeout: 300000 }, async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'zelu-report-'));
  const documents = path.join(dir, 'Mes Documents');
  const config = path.join(dir, 'config');
  mkdirSync(config, { recursive: true });
  writeFileSync(path.join(config, 'user-dirs.dirs'), `XDG_DOCUMENTS_DIR="${documents}"\n`);
  const pdf = path.join(dir, 'report.pdf');
  const window = startWindow({ dataDir: dir, script, env: { XDG_CONFIG_HOME: config, ZELU_PRINT_TO_FILE: pdf } });
  try {
    const exported = await window.probe('exported', 120000);
    const today = new Date();
    const day = `${today.getFullYear()}-${String(today.getMonth() + 1).padStart(2, '0')}-${String(today.getDate()).padStart(2, '0')}`;
    const files = readdirSync(documents).sort();
    assert.equal(files.length, 2, files.join(', '));
    assert.match(files[0], new RegExp(`^zelu-marksheet-[\\p{L}\\p{N}_-]+-${day}-2\\.csv$`, 'u'));
    assert.equal(files[1], files[0].replace(`-${day}-2.csv`, `-${day}.csv`));
    // The toasts name the file each export made: the first name, then the numbered one.
    assert.deepEqual(exported.toasts, [`Saved in Documents as ${files[1]}`, `Saved in Documents as ${files[0]}`]);
    for (const file of files) assert.equal(readFileSync(path.join(documents, file), 'utf8'), exported.csv);
    assert.ok(exported.csv.startsWith('\uFEFF'));

    await window.probe('printing');
    await settledFile(pdf);
    const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
    // A4 is 595 x 842 points.
    assert.match(info, /Page size:\s+595(\.\d+)? x 842(\.\d+)? pts/);
    const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    assert.match(text, /Ama Mbah/);
    assert.match(text, /55\.00 %/);
    assert.match(text, new RegExp(exported.subject));
    // Neither the buttons nor the navbar are printed.
    assert.doesNotMatch(text, /Export \(CSV\)|PROGRESS REPORT\s+PROGRESS REPORT/);
    mkdirSync(shots, { recursive: true });
    execFileSync('pdftoppm', ['-f', '1', '-l', '1', '-r', '60', '-png', '-singlefile', pdf, path.join(shots, 'report-printed-page1')]);
    assert.ok(existsSync(path.join(shots, 'report-printed-page1.png')));
  } finally {
    await window.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
