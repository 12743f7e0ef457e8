// The Windows installer as a school's IT staff run it: silently (/S) under Debian's wine64 in a
// Windows of its own (a temporary prefix). It installs the cross-built program for every user with
// its Start-menu entry and its "Apps & features" entry, the installed program serves, /EDITION=
// chooses the content edition in the system settings file without losing its other keys, a newer
// version installed over it while it runs, on a French system, replaces it and keeps a learner's
// data and settings byte for byte, and uninstalling removes the program and nothing of the
// learner's. The loopback address reservation is checked on what the installer asks of netsh,
// which under wine does nothing.
// Needs build-windows/zelu-primary.exe and its installer, made by scripts/build-windows.sh.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import { closeSync, existsSync, mkdirSync, openSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { brotliDecompressSync } from 'node:zlib';
import { setTimeout as sleep } from 'node:timers/promises';
import { freePort, get, makePrefix } from './wine.mjs';

const root = path.resolve(import.meta.dirname, '../..');
const program = path.join(root, 'build-windows/zelu-primary.exe');
const installer = path.join(root, 'build-windows/zelu-primary-setup.exe');
const version = readFileSync(path.join(root, 'CMakeLists.txt'), 'utf8').match(/project\(zelu_primary VERSION ([0-9.]+)/)[1];
const newerVersion = version.replace(/\d+$/, (patch) => String(Number(patch) + 1));

// The loopback port the program serves on by default, which the installer reserves.
const defaultPort = readFileSync(path.join(root, 'host/src/settings.h'), 'utf8').match(/int window_port = (\d+);/)[1];
const reservation = `http://127.0.0.1:${defaultPort}/`;

// A class hub's address as the hub prints it, for /HUB=.
const hubAddress = 'http://10.0.0.2:40417/Xq3ab9Rk8ZzT4mWp2LcV/{computer}/api_v3/';

const uninstallKey = 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\zozarez.zelu.primary';
const windowsSizes = [16, 24, 32, 48, 64, 256];

// The prefix's own account (a non-ASCII name), with the system language chosen per step: the
// language is the one the wine server starts with, so a change of language starts a new one.
let box;
let english;
let french;
const drive = () => path.join(box.prefix, 'drive_c');
const installed = () => path.join(drive(), 'Program Files/Zelu Zozarez');
const shortcut = () => path.join(drive(), 'ProgramData/Microsoft/Windows/Start Menu/Programs/Zelu Zozarez.lnk');
const hubShortcut = () => path.join(drive(), 'ProgramData/Microsoft/Windows/Start Menu/Programs/Zelu Zozarez class hub.lnk');
// What the teacher's computer asks of netsh: the hub's address on every network for the
// computer's users, and its port opened to the local subnet only.
const hubReservation = 'http add urlacl url=http://+:47620/ sddl=D:(A;;GX;;;BU)';
const hubRule = 'advfirewall firewall add rule name="Zelu Zozarez class hub" dir=in action=allow protocol=TCP localport=47620 remoteip=localsubnet';

// One wine server with its services stays up between the steps of a language (each cold start
// costs about ten seconds). The services are started here, by a program whose output nobody
// reads: they would keep a later command's output open for as long as they run.
function startWine(env) {
  stopWine();
  execFileSync('wineserver', ['-p'], { env, stdio: 'ignore' });
  execFileSync('wine', ['wineboot'], { env, stdio: 'ignore', timeout: 180_000 });
}
function stopWine() {
  spawnSync('wineserver', ['-k'], { env: english, stdio: 'ignore' });
  execFileSync('wineserver', ['-w'], { env: english, stdio: 'ignore', timeout: 60_000 });
}
// Runs an installer or the uninstaller silently to its end. Its output goes to a file, not a
// pipe: programs it starts (netsh's console) may outlive it and would hold a pipe open. A run
// that ends within a second never reached the installer (wine itself could not start it: an
// installer takes longer than that to unpack), so it is tried once more; any other failure
// fails the test with what wine printed.
// `options` go after /S; `status` is the exit status the run must end with.
function runSilently(setup, env = english, { options = [], status: expected = 0 } = {}) {
  const log = path.join(box.prefix, 'setup-output.txt');
  const run = () => {
    const output = openSync(log, 'w');
    const started = performance.now();
    try {
      const { status, signal, error } = spawnSync('wine', [setup, '/S', ...options], { env, stdio: ['ignore', output, output], timeout: 120_000 });
      return { status, signal, error, quick: performance.now() - started < 1000 };
    } finally {
      closeSync(output);
    }
  };
  let result = run();
  if (result.status !== expected && result.quick) {
    console.error(`# wine ${setup} /S ended at once with ${result.status ?? result.signal}: ${readFileSync(log, 'utf8')}; once more`);
    result = run();
  }
  assert.equal(result.status, expected, `wine ${setup} /S ${options.join(' ')}: ${result.error ?? result.signal ?? `exit ${result.status}`}\n${readFileSync(log, 'utf8')}`);
}

// The values of a registry key, as `reg query` prints them; null when the key is missing (told
// from the parent's list of keys: reg's own message is in the system's language).
function registryValues(key) {
  const reg = (name) => {
    const query = spawnSync('wine', ['reg', 'query', name], { env: english, encoding: 'utf8', timeout: 120_000 });
    assert.equal(query.status, 0, `reg query ${name}: ${query.error ?? query.stdout + query.stderr}`);
    return query.stdout.split(/\r?\n/);
  };
  const [parent, name] = [key.slice(0, key.lastIndexOf('\\')), key.slice(key.lastIndexOf('\\'))];
  if (!reg(parent).some((line) => line.endsWith(name))) return null;
  return Object.fromEntries(reg(key).map((line) => line.match(/^\s+(\S+)\s+REG_\w+\s+(.*)$/))
    .filter(Boolean).map(([, value, data]) => [value, data.trim()]));
}

function windowsPath(unixPath) {
  return execFileSync('winepath', ['-w', unixPath], { env: english, encoding: 'utf8' }).trim();
}

// The netsh command lines run so far, without the program's path.
function netshCalls() {
  const file = path.join(drive(), 'netsh-calls.txt');
  return existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean).map((line) => line.replace(/^"[^"]*" /, '')) : [];
}

// Whether the Start-menu shortcut holds a text (its strings are UTF-16, at any byte offset).
function shortcutSays(text) {
  return readFileSync(shortcut()).includes(Buffer.from(text, 'utf16le'));
}

// The sizes an .ico holds (an entry's width byte 0 means 256).
function iconSizes(file) {
  const icon = readFileSync(file);
  assert.equal(icon.readUInt16LE(2), 1, 'an icon file');
  return Array.from({ length: icon.readUInt16LE(4) }, (_, i) => icon[6 + 16 * i] || 256).sort((a, b) => a - b);
}

// Every file under a folder with its bytes, by relative path.
function snapshot(folder) {
  const files = {};
  for (const entry of readdirSync(folder, { recursive: true })) {
    const file = path.join(folder, entry);
    if (statSync(file).isFile()) files[entry] = readFileSync(file).toString('base64');
  }
  return files;
}

// Starts the installed program with --serve on a free port; resolves once it serves.
async function serveInstalled(env) {
  const port = await freePort();
  const child = spawn('wine', [windowsPath(path.join(installed(), 'zelu-primary.exe')), '--serve', '--port', String(port)],
    { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (chunk) => { output += chunk; });
  child.stderr.on('data', (chunk) => { output += chunk; });
  const ended = () => child.exitCode !== null || child.signalCode !== null;
  const stop = async () => {
    const exited = ended() || once(child, 'exit');
    child.kill();
    await exited;
  };
  const url = `http://127.0.0.1:${port}/`;
  for (let waited = 0; !output.includes(`serving ${url}`); waited += 100) {
    if (waited > 60_000 || ended()) {
      await stop();
      assert.fail(`the installed program did not say "serving ${url}": ${output}`);
    }
    await sleep(100);
  }
  return { url, stop };
}

// A learner's stored results, the browser profile's files, and both settings files.
function learnerFiles(folders) {
  const bytes = Buffer.from(Array.from({ length: 4096 }, (_, i) => (i * 131 + 7) % 256));
  return [
    [path.join(folders.data, 'browser/Default/IndexedDB/http_127.0.0.1_47613.indexeddb.leveldb/000003.log'), bytes],
    [path.join(folders.data, 'browser/Local State'), '{"intl":{"app_locale":"fr"}}'],
    [path.join(folders.userSettings, 'settings.json'), '{"contact_mail": "maîtresse@école.example"}\n'],
    [path.join(folders.systemSettings, 'settings.json'), '{"service_base": "https://service.school.example/"}\n'],
  ];
}

describe('the Windows installer under wine', () => {
  let folders;
  before(() => {
    for (const [file, made] of [[program, 'the program'], [installer, 'its installer']]) {
      assert.ok(existsSync(file), `${path.relative(root, file)} (${made}) is missing: run scripts/build-windows.sh first`);
    }
    assert.ok(statSync(installer).mtimeMs >= statSync(program).mtimeMs,
      'build-windows/zelu-primary-setup.exe is older than the program: run scripts/build-windows.sh again');
    box = makePrefix();
    // The installer's netsh calls are written down by our recorder (command-recorder.c).
    execFileSync('x86_64-w64-mingw32-gcc-posix', ['-municode', '-O2', '-o', path.join(drive(), 'windows/system32/netsh.exe'),
      path.join(import.meta.dirname, 'command-recorder.c')]);
    const language = (name) => ({
      ...box.env, LANG: name, LC_ALL: name, WINEDLLOVERRIDES: `${box.env.WINEDLLOVERRIDES};netsh.exe=n`,
    });
    english = language('en_US.UTF-8');
    french = language('fr_FR.UTF-8');
    startWine(english);
    folders = {
      data: box.unix('AppData/Local/zozarez.zelu.primary'),
      userSettings: box.unix('AppData/Roaming/zozarez.zelu.primary'),
      systemSettings: path.join(drive(), 'ProgramData/zelu-primary'),
    };
  });
  const learnerFolders = () => [folders.data, folders.userSettings, folders.systemSettings];
  after(() => box?.close());

  it('a silent install puts the program, its Start-menu entry and its uninstall entry in place', () => {
    runSilently(installer, english, { options: [`/HUB=${hubAddress}`] });
    // IT staff's /HUB= points the computer at the class hub, in the system settings file.
    assert.deepEqual(JSON.parse(readFileSync(path.join(folders.systemSettings, 'settings.json'), 'utf8')),
      { service_base: hubAddress });
    assert.ok(readFileSync(path.join(installed(), 'zelu-primary.exe')).equals(readFileSync(program)), 'the program as built');

    assert.ok(shortcutSays('C:\\Program Files\\Zelu Zozarez\\zelu-primary.ico'), 'the shortcut shows the icon');
    assert.ok(shortcutSays('Revise for primary-school tests'), 'the shortcut says what the program is, in English');
    assert.ok(readFileSync(shortcut()).includes('C:\\Program Files\\Zelu Zozarez\\zelu-primary.exe'), 'the shortcut starts the program');
    assert.deepEqual(iconSizes(path.join(installed(), 'zelu-primary.ico')), windowsSizes);

    const entry = registryValues(uninstallKey);
    assert.ok(entry, `${uninstallKey} is missing`);
    assert.equal(entry.DisplayName, 'Zelu Zozarez');
    assert.equal(entry.DisplayVersion, version);
    assert.equal(entry.Publisher, 'The Zelu Zozarez makers');
    assert.equal(entry.DisplayIcon, 'C:\\Program Files\\Zelu Zozarez\\zelu-primary.ico');
    assert.equal(entry.UninstallString, '"C:\\Program Files\\Zelu Zozarez\\uninstall.exe"');
    assert.equal(entry.QuietUninstallString, '"C:\\Program Files\\Zelu Zozarez\\uninstall.exe" /S');
    assert.ok(existsSync(path.join(installed(), 'uninstall.exe')));

    // Every user of the computer may serve on the program's address (BUILTIN\Users, by SID).
    assert.equal(netshCalls().at(-1), `http add urlacl url=${reservation} sddl=D:(A;;GX;;;BU)`);
    assert.equal(existsSync(hubShortcut()), false, 'a pupil\'s computer has no class hub');
    assert.ok(!netshCalls().some((call) => call.includes('47620')), 'nor its network openings');
  });

  it('/TEACHER makes the teacher\'s computer: the hub\'s address reserved, its port opened to the subnet, its Start-menu entry', () => {
    const before = netshCalls().length;
    runSilently(installer, english, { options: ['/TEACHER'] });
    const calls = netshCalls().slice(before);
    assert.ok(calls.includes(hubReservation), calls.join('\n'));
    assert.ok(calls.includes(hubRule), calls.join('\n'));
    assert.ok(calls.indexOf('http delete urlacl url=http://+:47620/') < calls.indexOf(hubReservation), 'made afresh');
    const entry = readFileSync(hubShortcut());
    assert.ok(entry.includes('C:\\Program Files\\Zelu Zozarez\\zelu-primary.exe'), 'the entry starts the program');
    assert.ok(entry.includes(Buffer.from('--hub --open', 'utf16le')), 'as the hub, opening the teacher\'s view');
  });

  it('the installed program serves the views on loopback', async () => {
    const served = await serveInstalled(english);
    try {
      // As the browsers ask for it: the program sends its stored Brotli streams as they are.
      const reply = await get(served.url, { 'accept-encoding': 'gzip, deflate, br' });
      assert.equal(reply.status, 200, reply.body.toString());
      assert.equal(reply.headers['content-encoding'], 'br');
      assert.match(brotliDecompressSync(reply.body).toString(), /<title>Zelu Zozarez<\/title>/);
    } finally {
      await served.stop();
    }
  });

  it('/EDITION= writes the subsystem into the system settings file, keeps its other keys, and the program serves that edition', async () => {
    const settingsFile = path.join(folders.systemSettings, 'settings.json');
    const settings = () => JSON.parse(readFileSync(settingsFile, 'utf8'));
    mkdirSync(folders.systemSettings, { recursive: true });
    // As a teacher may have written it: one key per line, a trailing newline.
    writeFileSync(settingsFile, '{\n  "service_base": "https://service.school.example/",\n  "window_port": 47613\n}\n');
    runSilently(installer, english, { options: ['/EDITION=francophone'] });
    assert.deepEqual(settings(), { content_edition: 'francophone', service_base: 'https://service.school.example/', window_port: 47613 });

    // The installed program reads it: the entry view's snapshot is the francophone one.
    const served = await serveInstalled(english);
    try {
      const reply = await get(`${served.url}assets/js/db.js`, { 'accept-encoding': 'br' });
      assert.equal(reply.status, 200);
      assert.match(brotliDecompressSync(reply.body).subarray(0, 100).toString(), /^const students = \{\n\nf1: \{"_key":"11"/);
    } finally {
      await served.stop();
    }

    // The value is replaced where it stands; the other keys stay; an unknown edition changes nothing.
    runSilently(installer, english, { options: ['/EDITION=anglophone'] });
    assert.deepEqual(settings(), { content_edition: 'anglophone', service_base: 'https://service.school.example/', window_port: 47613 });
    const before = readFileSync(settingsFile);
    runSilently(installer, english, { options: ['/EDITION=French'], status: 87 });
    assert.ok(readFileSync(settingsFile).equals(before), 'an unknown edition leaves the file alone');
    // Without /EDITION the file is left as it is; without a file one is made with the key alone.
    runSilently(installer);
    assert.ok(readFileSync(settingsFile).equals(before), 'a silent install without /EDITION leaves the file alone');
    rmSync(settingsFile);
    runSilently(installer, english, { options: ['/EDITION=francophone'] });
    assert.deepEqual(settings(), { content_edition: 'francophone' });
  });

  it('a newer version installed over the open program, on a French system, keeps every learner file and setting', async () => {
    const files = learnerFiles(folders);
    for (const [file, content] of files) {
      mkdirSync(path.dirname(file), { recursive: true });
      writeFileSync(file, content);
    }
    const kept = learnerFolders().map(snapshot);

    // The newer program differs from the installed one by a byte past its end.
    const newerProgram = path.join(box.prefix, 'zelu-primary-newer.exe');
    writeFileSync(newerProgram, Buffer.concat([readFileSync(program), Buffer.from([0])]));
    const newer = path.join(box.prefix, 'zelu-primary-setup-newer.exe');
    execFileSync(path.join(root, 'packaging/windows/build-installer.sh'),
      ['--version', newerVersion, '--program', newerProgram, '--output', newer], { cwd: root, stdio: ['ignore', 'pipe', 'pipe'] });

    startWine(french);
    const open = await serveInstalled(french);
    try {
      // A computer that has a system settings file keeps it as it is, /HUB= or not.
      runSilently(newer, french, { options: [`/HUB=${hubAddress}`] });
    } finally {
      await open.stop();
    }
    assert.ok(readFileSync(path.join(installed(), 'zelu-primary.exe')).equals(readFileSync(newerProgram)), 'the newer program');
    assert.equal(registryValues(uninstallKey).DisplayVersion, newerVersion);
    assert.ok(shortcutSays('Réviser pour les contrôles'), 'the shortcut in French');
    assert.deepEqual(learnerFolders().map(snapshot), kept);
  });

  it('a silent uninstall removes the program and its entries and keeps the learner\'s data', async () => {
    const kept = learnerFolders().map(snapshot);
    // The uninstaller runs from a copy of itself in the temporary folder and returns at once.
    runSilently(windowsPath(path.join(installed(), 'uninstall.exe')));
    for (let waited = 0; existsSync(installed()); waited += 200) {
      assert.ok(waited < 60_000, `still installed: ${existsSync(installed()) && readdirSync(installed())}`);
      await sleep(200);
    }
    assert.equal(existsSync(shortcut()), false, 'the Start-menu entry is gone');
    assert.equal(registryValues(uninstallKey), null, 'the "Apps & features" entry is gone');
    assert.equal(netshCalls().at(-1), `http delete urlacl url=${reservation}`, 'the address reservation is given back');
    assert.ok(netshCalls().includes('advfirewall firewall delete rule name="Zelu Zozarez class hub"'), 'the hub\'s firewall rule goes');
    assert.ok(netshCalls().includes('http delete urlacl url=http://+:47620/'), 'and its reservation');
    assert.equal(existsSync(hubShortcut()), false, 'the class hub\'s Start-menu entry is gone');
    assert.deepEqual(learnerFolders().map(snapshot), kept);
  });
});
