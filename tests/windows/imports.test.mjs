// The Windows program needs no DLL beyond those every Windows 7 SP1 and newer has: the C++ and
// GCC runtimes and winpthread are linked in.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { exe } from './wine.mjs';

const systemDlls = new Set(['kernel32.dll', 'user32.dll', 'advapi32.dll', 'shell32.dll', 'ole32.dll', 'ws2_32.dll', 'httpapi.dll', 'bcrypt.dll', 'msvcrt.dll']);

test('the program imports only system DLLs', () => {
  const dump = execFileSync('x86_64-w64-mingw32-objdump', ['-p', exe], { encoding: 'utf8', maxBuffer: 1 << 26 });
  const imported = [...dump.matchAll(/DLL Name: (\S+)/g)].map((match) => match[1].toLowerCase());
  assert.ok(imported.includes('httpapi.dll'), imported.join(' '));
  assert.deepEqual(imported.filter((dll) => !systemDlls.has(dll)), []);
});
