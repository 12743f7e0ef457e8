// Writes a full-size synthetic content snapshot for benchmarks: the shipped records, each with
// its picture list grown (copies of its own pictures under new names) until the file reaches
// the requested size. Usage: node bench/make-snapshot.mjs <shipped db.js> <output> [megabytes]
import { readFileSync, writeFileSync } from 'node:fs';
import vm from 'node:vm';

const [source, output, megabytes = '26.5'] = process.argv.slice(2);
if (!source || !output) {
  console.error('usage: node bench/make-snapshot.mjs <shipped db.js> <output> [megabytes]');
  process.exit(2);
}
const students = vm.runInNewContext(`${readFileSync(source, 'utf8')}\n;students`);
const target = Number(megabytes) * 1e6;
const keys = Object.keys(students);
const layout = () => `const students = {\n\n${keys.map((key) => `${key}: ${JSON.stringify(students[key])},`).join('\n')}\n}\n`;

let size = layout().length;
for (let round = 0; size < target; round += 1) {
  for (const key of keys) {
    const imgs = students[key].imgs;
    const picture = imgs[round % imgs.length];
    const copy = { name: `${9000000 + round}${picture.name.slice(picture.name.indexOf('.'))}`, file: picture.file };
    imgs.push(copy);
    size += JSON.stringify(copy).length + 1;
  }
}
writeFileSync(output, layout());
console.log(`wrote ${output}: ${(layout().length / 1e6).toFixed(1)} MB`);
