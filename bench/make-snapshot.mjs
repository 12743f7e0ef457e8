// Writes a full-size synthetic content snapshot for benchmarks, shaped like real class content:
// every record's question bank grows to a few hundred questions per subject (placeholders in
// the texts, every few questions a picture), every subject gets notes with pictures, and each
// record is filled to its share of the requested size with distinct pictures - real JPEGs, each
// one different, so the snapshot compresses like real content (to about half), not like copies.
// The accounts get local names so the placeholders are filled the way a class would see them.
// Never shipped: only `bench/run.sh --full` builds a program with it.
// Usage: node bench/make-snapshot.mjs <shipped db.js> <output> [megabytes]
import { readFileSync, writeFileSync } from 'node:fs';
import vm from 'node:vm';
import zlib from 'node:zlib';
import { photoLikeJpeg, randomSource } from './lib/photo-like.mjs';

const QUESTIONS_PER_SUBJECT = 300;
const NOTES_PER_SUBJECT = 30;
const QUESTION_PICTURE_EVERY = 4;

const [source, output, megabytes = '26.5'] = process.argv.slice(2);
if (!source || !output) {
  console.error('usage: node bench/make-snapshot.mjs <shipped db.js> <output> [megabytes]');
  process.exit(2);
}
const students = vm.runInNewContext(`${readFileSync(source, 'utf8')}\n;students`);
const keys = Object.keys(students);
const recordTarget = (Number(megabytes) * 1e6) / keys.length;
const random = randomSource(20261216);
const pick = (list) => list[Math.floor(random() * list.length)];

const PLACES = {
  pub_name: 'Ayuk,Ngozi,Tabi,Fon,Enow,Manyi,Besong,Ekwe',
  pub_shop: 'Mama Grace Store,Ndolo Market Stall,Ewang Bakery',
  pub_city: 'Douala',
  pub_town: 'Buea,Limbe,Kumba,Tiko,Mamfe',
  pub_region: 'South West,North West,Littoral',
};
const OPENINGS = [
  '_name_ lives in _town_ in _country_. ', 'At the market in _city_, ', 'In _country_, ',
  '_name_ buys a book at _shop_ for 1,500 _currency_. ', '', '', 'Read carefully. ', 'In the _region_ region, ',
];
const WORDS = ('river farm school teacher market village road water plant animal number story letter family rain ' +
  'season forest bridge kitchen garden clock money bottle basket friend doctor holiday football chalk').split(' ');

function sentence(length) {
  const words = Array.from({ length }, () => pick(WORDS));
  return words.join(' ').replace(/^./, (c) => c.toUpperCase()) + ` (${Math.floor(random() * 900) + 100}).`;
}

// A question like `template`, with a new identifier, an opening that may carry placeholders,
// and a sentence of its own.
function questionLike(template, id) {
  const copy = structuredClone(template);
  copy.question_id = String(id);
  copy.question = `${pick(OPENINGS)}${template.question} <i>${sentence(6 + Math.floor(random() * 8))}</i>`;
  copy.explanation = template.explanation ? `${template.explanation} ${sentence(8)}` : template.explanation;
  copy.img = '';
  return copy;
}

function noteLike(template, id) {
  const copy = structuredClone(template);
  copy.id = String(id);
  copy.text = `${template.text}<p>${Array.from({ length: 6 }, () => sentence(12)).join(' ')}</p>`;
  copy.img = '';
  return copy;
}

let pictures = 0;
function newPicture(name) {
  pictures += 1;
  const width = 320 + 16 * Math.floor(random() * 12);
  const height = 240 + 16 * Math.floor(random() * 8);
  const jpeg = photoLikeJpeg(pictures * 7919, width, height, 80 + Math.floor(random() * 10));
  return { name, file: `data:image/jpg;base64,${jpeg.toString('base64')}` };
}

for (const [index, key] of keys.entries()) {
  const record = students[key];
  Object.assign(record.user, PLACES);
  const temp = record.assets_temp;
  const wanting = []; // new notes and questions, in the order they receive pictures
  const subjectNumber = new Map(temp.subjects.map((subject, i) => [subject.name, i + 1]));
  for (const [subject, notes] of Object.entries(temp.notes || {})) {
    const templates = notes.slice();
    for (let i = notes.length; i < NOTES_PER_SUBJECT && templates.length; i += 1) {
      const note = noteLike(templates[i % templates.length], `8${index + 1}${subjectNumber.get(subject) || 0}${String(i).padStart(3, '0')}`);
      notes.push(note);
      wanting.push(note);
    }
  }
  for (const [subject, questions] of Object.entries(temp.mcqs || {})) {
    const templates = questions.slice();
    for (let i = questions.length; i < QUESTIONS_PER_SUBJECT && templates.length; i += 1) {
      const question = questionLike(templates[i % templates.length], `9${index + 1}${subjectNumber.get(subject) || 0}${String(i).padStart(3, '0')}`);
      questions.push(question);
      if (i % QUESTION_PICTURE_EVERY === 0) wanting.push(question);
    }
  }
  let size = JSON.stringify(record).length;
  for (let n = 0; size < recordTarget; n += 1) {
    const picture = newPicture(`${record._key}7${String(n).padStart(4, '0')}.jpg`);
    record.imgs.push(picture);
    size += JSON.stringify(picture).length + 1;
    if (n < wanting.length) wanting[n].img = picture.name;
  }
  console.log(`record ${key}: ${(size / 1e6).toFixed(2)} MB, ${record.imgs.length} pictures`);
}

const text = `const students = {\n\n${keys.map((key) => `${key}: ${JSON.stringify(students[key])},`).join('\n')}\n}\n`;
writeFileSync(output, text);
const compressed = zlib.brotliCompressSync(text, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 5 } }).length;
console.log(`wrote ${output}: ${(text.length / 1e6).toFixed(1)} MB, ${pictures} new pictures; ` +
  `Brotli (quality 5) ${(compressed / 1e6).toFixed(1)} MB, ${(compressed / text.length).toFixed(2)} of its size`);
