// Lints the views' application logic (as the one script the build joins), the browser tests
// and the benchmarks: the recommended rules, which catch undefined and unused names and
// duplicate keys among other real faults.
import js from '@eslint/js';
import globals from 'globals';
import { appAsOneScript, appGlobals } from './scripts/lint/app-as-one-script.mjs';

// What the entry view loads before the application logic: the web libraries and the content
// snapshot.
const webLibraries = {
  students: 'readonly',
  // The host's bridge, injected into every view before its scripts.
  zeluHost: 'readonly',
  Framework7: 'readonly',
  Dom7: 'readonly',
  Template7: 'readonly',
  $: 'readonly',
  jQuery: 'readonly',
  Chart: 'readonly',
  localforage: 'readonly',
};

const unusedVars = ['error', { args: 'after-used', caughtErrors: 'none' }];

export default [
  { ignores: ['build/', 'node_modules/', 'packaging/', 'docs/'] },
  js.configs.recommended,
  { files: ['src/app/*.js'], processor: appAsOneScript },
  {
    // The joined script the processor hands back for each file.
    files: ['src/app/*.js/*.js'],
    languageOptions: {
      sourceType: 'script',
      ecmaVersion: 2022,
      globals: { ...globals.browser, ...webLibraries },
    },
    rules: { 'no-unused-vars': unusedVars },
  },
  {
    // The class hub's teacher's view: a page of its own, with Chart.js and the marksheet's CSV
    // helpers loaded before it.
    files: ['src/hub/*.js'],
    languageOptions: {
      sourceType: 'script',
      ecmaVersion: 2022,
      globals: {
        ...globals.browser, Chart: 'readonly', _csv_line: 'readonly', _csv_text: 'readonly', _iso_local: 'readonly',
        _clock_text: 'readonly', _time_seconds: 'readonly',
      },
    },
    rules: { 'no-unused-vars': unusedVars },
  },
  {
    // Tests and benchmarks run in Node; the functions they hand to the page run there, beside
    // the application's globals.
    files: ['tests/**/*.mjs', 'bench/**/*.mjs', 'scripts/**/*.mjs', 'eslint.config.mjs'],
    languageOptions: {
      sourceType: 'module',
      ecmaVersion: 'latest',
      globals: { ...globals.node, ...globals.browser, ...webLibraries, ...appGlobals() },
    },
    rules: { 'no-unused-vars': unusedVars },
  },
];
