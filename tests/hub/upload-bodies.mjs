// The bodies the pupils' computers upload to the hub, form-encoded as the views encode them.
import { request } from 'node:http';
import qs from 'qs';

// The score record a test marked `order` minutes after a fixed start.
export function scoreRecord(order) {
  const at = 1700000000000 + order * 60000;
  return {
    _numerical_order: order, _date: at, subject: order % 2 ? 'Mathematics' : 'English', topic: `Topic ${order % 7}`,
    report: { correct: ['q1', 'q2'], class: '9', wrong: [{ qn_id: 'q3', u_ans: 'b' }], percentage: '66.67',
      time: '0  :  1  :  11', _numerical_order: order, qns: ['q1', 'q2', 'q3'] },
  };
}

// The score upload (Misc/backup_udata) of a whole list of `count` records.
export function scoreBody(count) {
  const quiz = Array.from({ length: count }, (_, i) => scoreRecord(i + 1));
  return qs.stringify({
    _key: '9', user: { _key: '9', class: '9', name: 'Class 9' }, stats: [{ subj: 'Mathematics', mark: '66.67', frequency: String(count) }],
    career: null, quiz, quiz_count: count,
  }, { encodeValuesOnly: true });
}

// A school mock upload (Misc/backup_school_mock) of one attempt at `topic`, taken at `date`.
export function mockBody(date, topic) {
  const attempt = { ...scoreRecord(1), _date: date, topic };
  return qs.stringify({
    _key: '9', school: '12', teacher: null, system: '2',
    new_data: [{ ...attempt, class: '9', category: topic, percentage: attempt.report.percentage, subject_id: '3' }],
  }, { encodeValuesOnly: true });
}

// POSTs `body` to `path` under one computer's upload address, on a connection of its own;
// resolves with the status and the reply as JSON (null when it is not JSON).
export function upload(uploadBase, computer, path, body) {
  const started = performance.now();
  return new Promise((resolve, reject) => {
    const asked = request(`${uploadBase(computer)}${path}`, {
      method: 'POST', agent: false, headers: { 'Content-Type': 'application/x-www-form-urlencoded', 'Content-Length': Buffer.byteLength(body) },
    }, (answer) => {
      const chunks = [];
      answer.on('data', (chunk) => chunks.push(chunk));
      answer.on('error', reject);
      answer.on('end', () => {
        let reply = null;
        try { reply = JSON.parse(Buffer.concat(chunks).toString('utf8')); } catch { /* not JSON */ }
        resolve({ status: answer.statusCode, reply, ms: performance.now() - started });
      });
    });
    asked.on('error', reject).end(body);
  });
}
