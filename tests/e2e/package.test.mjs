// The Debian package as a classroom computer gets it: built by cpack from the build, checked by
// lintian, unpacked into a temporary root (desktop entry, icons, metadata, the program itself),
// and installed, upgraded and removed by dpkg in a root of its own beside a learner's data.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const root = path.resolve(import.meta.dirname, '../..');
const build = path.join(root, 'build');
const appId = 'zozarez.zelu.primary';
const iconSizes = [16, 22, 24, 32, 48, 64, 128, 256, 512];

const work = mkdtempSync(path.join(tmpdir(), 'zelu-package-'));
const unpacked = path.join(work, 'unpacked');
let deb;

function run(command, args, options = {}) {
  return execFileSync(command, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 1 << 26, ...options });
}

test.before(() => {
  const dir = path.join(work, 'package');
  run('cpack', ['-G', 'DEB', '-B', dir, '--config', path.join(build, 'CPackConfig.cmake')], { cwd: build });
  const found = readdirSync(dir).filter((name) => name.endsWith('.deb'));
  assert.equal(found.length, 1, `packages made: ${found}`);
  deb = path.join(dir, found[0]);
  run('dpkg-deb', ['-x', deb, unpacked]);
});

// The same package under a newer version, as an upgrade brings it.
function newerPackage(version) {
  const tree = path.join(work, 'newer');
  run('dpkg-deb', ['-R', deb, tree]);
  const control = path.join(tree, 'DEBIAN/control');
  writeFileSync(control, readFileSync(control, 'utf8').replace(/^Version: .*$/m, `Version: ${version}`));
  const file = path.join(work, `zelu-primary_${version}.deb`);
  run('dpkg-deb', ['--root-owner-group', '-b', tree, file]);
  return file;
}
test.after(() => rmSync(work, { recursive: true, force: true }));

test('lintian finds no errors in the package', () => {
  const result = spawnSync('lintian', ['--fail-on', 'error', deb], { encoding: 'utf8' });
  const report = result.stdout + result.stderr;
  assert.deepEqual(report.split('\n').filter((line) => line.startsWith('E:')), [], report);
  assert.equal(result.status, 0, report);
});

test('the package brings the web view, the sound plugins and the voice, and runs nothing at install', () => {
  const depends = run('dpkg-deb', ['-f', deb, 'Depends']).split(',').map((item) => item.trim().split(' ')[0]);
  for (const needed of ['libwebkit2gtk-4.1-0', 'libgtk-3-0', 'gstreamer1.0-plugins-base', 'gstreamer1.0-plugins-good',
    'gstreamer1.0-libav', 'espeak-ng']) {
    assert.ok(depends.includes(needed), `${needed} not in ${depends}`);
  }
  const control = path.join(work, 'control');
  run('dpkg-deb', ['-e', deb, control]);
  assert.deepEqual(readdirSync(control).sort(), ['control', 'md5sums']);
  const outside = run('dpkg-deb', ['-c', deb]).split('\n').filter(Boolean).map((line) => line.split(/\s+/).at(-1))
    .filter((file) => !file.startsWith('./usr/') && file !== './');
  assert.deepEqual(outside, []);
});

test('desktop entry, icons and metadata validate and name the installed program', () => {
  const entry = path.join(unpacked, 'usr/share/applications', `${appId}.desktop`);
  run('desktop-file-validate', [entry]);
  const fields = Object.fromEntries(readFileSync(entry, 'utf8').split('\n').filter((line) => line.includes('='))
    .map((line) => [line.slice(0, line.indexOf('=')), line.slice(line.indexOf('=') + 1)]));
  assert.equal(fields.Exec, 'zelu-primary');
  assert.ok(existsSync(path.join(unpacked, 'usr/bin', fields.Exec)));
  assert.equal(fields.Icon, appId);
  assert.equal(fields.StartupWMClass, 'zelu-primary');
  for (const key of ['Name', 'Comment']) {
    assert.ok(fields[key] && fields[`${key}[fr]`], `${key} in English and French`);
  }
  assert.notEqual(fields.Comment, fields['Comment[fr]']);

  // Each size is a PNG drawn at that size.
  for (const size of iconSizes) {
    const png = readFileSync(path.join(unpacked, `usr/share/icons/hicolor/${size}x${size}/apps/${appId}.png`));
    assert.equal(png.toString('latin1', 1, 4), 'PNG');
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size], `icon ${size}`);
  }
  assert.ok(existsSync(path.join(unpacked, `usr/share/icons/hicolor/scalable/apps/${appId}.svg`)));

  const metainfo = path.join(unpacked, 'usr/share/metainfo', `${appId}.metainfo.xml`);
  const report = spawnSync('appstreamcli', ['validate', '--no-net', '--explain', metainfo], { encoding: 'utf8' });
  assert.equal(report.status, 0, report.stdout + report.stderr);
  const xml = readFileSync(metainfo, 'utf8');
  assert.match(xml, new RegExp(`<launchable type="desktop-id">${appId}.desktop</launchable>`));
  assert.match(xml, /<screenshot type="default">[\s\S]*<image>https:\/\/[^<]+\.png<\/image>/);
  assert.match(xml, new RegExp(`<release version="${run('dpkg-deb', ['-f', deb, 'Version']).trim()}"`));
});

test('the unpacked program says where its settings are and serves the home view to Chromium', async () => {
  const program = path.join(unpacked, 'usr/bin/zelu-primary');
  const config = path.join(work, 'config');
  const help = run(program, ['--help'], { env: { ...process.env, XDG_CONFIG_HOME: config } });
  assert.match(help, /\/etc\/zelu-primary\/settings\.json/);
  assert.ok(help.includes(path.join(config, appId, 'settings.json')), help);

  // The harness runs the program that ZELU_BINARY names.
  process.env.ZELU_BINARY = program;
  const { launchBrowser, openApp, startServer } = await import('./harness.mjs');
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const { page, context, errors } = await openApp(browser, server);
    await page.waitForFunction(() => document.querySelector('.page[data-name="index-page"] .home-mcqs')?.textContent === 'MCQs');
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    await browser.close();
    await server.stop();
  }
});

test('installing, upgrading and removing the package leave the learner\'s data as it was', () => {
  // dpkg works on a root of its own: an empty package database and a pupil's home.
  const system = path.join(work, 'system');
  const admin = path.join(system, 'var/lib/dpkg');
  for (const dir of ['updates', 'info', 'triggers']) mkdirSync(path.join(admin, dir), { recursive: true });
  writeFileSync(path.join(admin, 'status'), '');
  const store = path.join(system, 'home/pupil/.local/share', appId, 'storage');
  mkdirSync(store, { recursive: true });
  writeFileSync(path.join(store, 'IndexedDB.sqlite3'), 'score records, profiles, game history');
  const snapshot = () => readFileSync(path.join(store, 'IndexedDB.sqlite3'), 'utf8');
  const before = snapshot();
  const dpkg = (...args) => run('dpkg', ['--root', system, '--force-depends', '--force-not-root', ...args]);
  const installed = () => existsSync(path.join(system, 'usr/bin/zelu-primary'));

  dpkg('--install', deb);
  assert.ok(installed());
  assert.equal(snapshot(), before);
  dpkg('--install', newerPackage('0.0.1'));
  assert.match(dpkg('--status', 'zelu-primary'), /^Version: 0\.0\.1$/m);
  assert.equal(snapshot(), before);
  dpkg('--purge', 'zelu-primary');
  assert.ok(!installed());
  assert.ok(!existsSync(path.join(system, 'usr/share/applications', `${appId}.desktop`)));
  assert.equal(snapshot(), before);
});
