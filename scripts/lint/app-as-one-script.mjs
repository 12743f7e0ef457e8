// The files of src/app are joined into one script by the build, so a name one file declares at
// the top is a global every other file may use, and a declaration is unused only when no file
// uses it. This ESLint processor lints each file as part of that joined script (the files in the
// build's order, this file's own text in its place) and keeps only the findings inside this file,
// at this file's lines.
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

export const APP_DIR = path.resolve(import.meta.dirname, '../../src/app');

function appFiles() {
  return readdirSync(APP_DIR).filter((name) => name.endsWith('.js')).sort();
}

// The names the joined script declares at its top level (declarations start at column 0).
export function appGlobals() {
  const names = {};
  for (const name of appFiles()) {
    const text = readFileSync(path.join(APP_DIR, name), 'utf8');
    for (const match of text.matchAll(/^(?:async\s+)?(?:function\s*\*?\s*|var\s+|let\s+|const\s+)([A-Za-z_$][\w$]*)/gm)) {
      names[match[1]] = 'readonly';
    }
  }
  return names;
}

// Where each file's text starts in the joined script, per file being linted.
const ranges = new Map();

export const appAsOneScript = {
  meta: { name: 'app-as-one-script' },
  supportsAutofix: false,
  preprocess(text, filename) {
    const own = path.basename(filename);
    const lines = [];
    let start = 0;
    let count = 0;
    for (const name of appFiles()) {
      const body = name === own ? text : readFileSync(path.join(APP_DIR, name), 'utf8');
      if (name === own) {
        start = lines.length;
        count = body.split('\n').length;
      }
      lines.push(...body.split('\n'));
    }
    ranges.set(filename, { start, count });
    return [{ text: lines.join('\n'), filename: 'functions.js' }];
  },
  postprocess([messages], filename) {
    const { start, count } = ranges.get(filename);
    ranges.delete(filename);
    return messages
      .filter((message) => message.line > start && message.line <= start + count)
      .map((message) => ({
        ...message,
        line: message.line - start,
        endLine: message.endLine === undefined ? undefined : message.endLine - start,
      }));
  },
};
