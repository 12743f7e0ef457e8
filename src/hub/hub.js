// The teacher's view of the class hub: sign-in, the class overview with its subject averages,
// one pupil's marksheet, the mock exams, the questions the class misses most and the export as
// CSV (with the learner marksheet's own rules). Names typed on the pupils' computers are set as
// text, never as markup; question texts come from the program's content and are HTML.

var hub_texts = {
  title: { en: 'Zelu Zozarez — class hub', fr: 'Zelu Zozarez — poste du maître' },
  no_password: {
    en: 'No teacher\'s password is set yet. On this computer, run:',
    fr: 'Aucun mot de passe n\'est encore défini. Sur cet ordinateur, lancez :',
  },
  password: { en: 'Teacher\'s password', fr: 'Mot de passe de l\'enseignant' },
  sign_in: { en: 'Sign in', fr: 'Se connecter' },
  sign_out: { en: 'Sign out', fr: 'Se déconnecter' },
  wrong_password: { en: 'Wrong password. Try again in {0} s.', fr: 'Mot de passe incorrect. Réessayez dans {0} s.' },
  too_soon: { en: 'Please wait {0} s before trying again.', fr: 'Veuillez attendre {0} s avant de réessayer.' },
  unreachable: { en: 'The hub does not answer.', fr: 'Le poste du maître ne répond pas.' },
  export_csv: { en: 'Export (CSV)', fr: 'Exporter (CSV)' },
  print: { en: 'Print', fr: 'Imprimer' },
  overview: { en: 'Class overview', fr: 'Vue de la classe' },
  marksheet: { en: 'Marksheet', fr: 'Relevé de notes' },
  mocks: { en: 'Mock exams', fr: 'Examens blancs' },
  missed: { en: 'Questions missed most', fr: 'Questions les plus manquées' },
  subject_averages: { en: 'Average per subject', fr: 'Moyenne par matière' },
  computer: { en: 'Computer', fr: 'Ordinateur' },
  pupil: { en: 'Pupil', fr: 'Élève' },
  no_profile: { en: '(no profile)', fr: '(sans profil)' },
  tests: { en: 'Tests taken', fr: 'Tests passés' },
  last_test: { en: 'Last test', fr: 'Dernier test' },
  average: { en: 'Average (%)', fr: 'Moyenne (%)' },
  date: { en: 'Date', fr: 'Date' },
  subject: { en: 'Subject', fr: 'Matière' },
  topic: { en: 'Topic', fr: 'Thème' },
  exam: { en: 'Exam', fr: 'Examen' },
  kind: { en: 'Kind', fr: 'Type' },
  percentage: { en: 'Percentage', fr: 'Pourcentage' },
  right: { en: 'Right', fr: 'Justes' },
  wrong: { en: 'Wrong', fr: 'Fausses' },
  blank: { en: 'Blank', fr: 'Sans réponse' },
  time_taken: { en: 'Time taken', fr: 'Durée' },
  question: { en: 'Question', fr: 'Question' },
  times_missed: { en: 'Times missed', fr: 'Fois manquée' },
  nothing_yet: { en: 'No results have reached the hub yet.', fr: 'Aucun résultat n\'est encore arrivé.' },
  scores: { en: 'Test', fr: 'Test' },
  'school-mock': { en: 'School mock', fr: 'Examen blanc de l\'école' },
  'country-mock': { en: 'National mock', fr: 'Examen blanc national' },
  'teacher-mock': { en: 'Teacher\'s mock', fr: 'Examen blanc du maître' },
};

var hub_missed_size = 20;
var hub_chart = null;

function hub_french() {
  return /^fr/i.test(navigator.language || '');
}

// The text of `key` in the browser's language, with {0}, {1}, ... replaced by the values.
function hub_text(key) {
  var entry = hub_texts[key] || { en: key, fr: key };
  var values = Array.prototype.slice.call(arguments, 1);
  return (hub_french() ? entry.fr : entry.en).replace(/\{(\d)\}/g, function (all, index) {
    return String(values[Number(index)]);
  });
}

function hub_cell(tag, text) {
  var cell = document.createElement(tag);
  cell.textContent = text == null ? '' : String(text);
  return cell;
}

// Fills `table` with a header row of text keys and body rows of texts (or ready nodes).
function hub_fill_table(table, header_keys, rows) {
  table.textContent = '';
  var head = table.createTHead().insertRow();
  header_keys.forEach(function (key) { head.appendChild(hub_cell('th', hub_text(key))); });
  var body = table.createTBody();
  rows.forEach(function (row) {
    var line = body.insertRow();
    row.forEach(function (value) {
      if (value instanceof Node) {
        var cell = document.createElement('td');
        cell.appendChild(value);
        line.appendChild(cell);
      } else {
        line.appendChild(hub_cell('td', value));
      }
    });
  });
  if (rows.length === 0) {
    var empty = body.insertRow().insertCell();
    empty.colSpan = header_keys.length;
    empty.textContent = hub_text('nothing_yet');
  }
  return body;
}

function hub_percentage(record) {
  var value = parseFloat((record.report || {}).percentage);
  return isNaN(value) ? 0 : value;
}

function hub_date_text(ms) {
  var date = new Date(Number(ms));
  return isNaN(date.getTime()) ? '' : date.toLocaleString(hub_french() ? 'fr-FR' : 'en-GB');
}

function hub_pupil_key(computer, name) {
  return JSON.stringify([computer, name]);
}

function hub_pupil_name(name) {
  return name ? name : hub_text('no_profile');
}

// Pupils (computer and profile name) with their score records, in computer and name order;
// profiles that have filed nothing yet are listed too.
function hub_pupils(data) {
  var by_key = new Map();
  function pupil(computer, name) {
    var key = hub_pupil_key(computer, name);
    if (!by_key.has(key)) by_key.set(key, { key: key, computer: computer, name: name, scores: [], mocks: [] });
    return by_key.get(key);
  }
  data.profiles.forEach(function (profile) { pupil(profile.computer, profile.name); });
  data.records.forEach(function (held) {
    var entry = pupil(held.computer, held.profile);
    (held.list === 'scores' ? entry.scores : entry.mocks).push(held);
  });
  return Array.from(by_key.values()).sort(function (a, b) {
    return a.computer.localeCompare(b.computer) || a.name.localeCompare(b.name);
  });
}

function hub_average(records) {
  if (records.length === 0) return '';
  var sum = records.reduce(function (total, held) { return total + hub_percentage(held.record); }, 0);
  return (sum / records.length).toFixed(1);
}

function hub_show_overview(data, pupils) {
  var body = hub_fill_table(document.getElementById('hub-overview'),
    ['computer', 'pupil', 'tests', 'last_test', 'average'],
    pupils.map(function (pupil) {
      var last = pupil.scores.reduce(function (latest, held) {
        return Math.max(latest, Number(held.record._date) || 0);
      }, 0);
      return [pupil.computer, hub_pupil_name(pupil.name), pupil.scores.length, last ? hub_date_text(last) : '',
        hub_average(pupil.scores)];
    }));
  Array.prototype.forEach.call(body.rows, function (row, index) {
    if (!pupils[index]) return;
    row.classList.add('hub-row');
    row.addEventListener('click', function () {
      document.getElementById('hub-pupil-choice').value = pupils[index].key;
      hub_show_marksheet(pupils);
      hub_show_section('pupil');
    });
  });

  var subjects = new Map();
  data.records.forEach(function (held) {
    if (held.list !== 'scores') return;
    var subject = String(held.record.subject);
    if (!subjects.has(subject)) subjects.set(subject, []);
    subjects.get(subject).push(held);
  });
  var names = Array.from(subjects.keys()).sort();
  if (hub_chart) hub_chart.destroy();
  hub_chart = new Chart(document.getElementById('hub-chart'), {
    type: 'bar',
    data: {
      labels: names,
      datasets: [{
        label: hub_text('average'),
        data: names.map(function (name) { return Number(hub_average(subjects.get(name))); }),
        backgroundColor: '#2196f3',
      }],
    },
    options: {
      animation: false,
      legend: { display: false },
      scales: { yAxes: [{ ticks: { min: 0, max: 100 } }] },
    },
  });
}

function hub_record_row(held) {
  var report = held.record.report || {};
  var wrong = Array.isArray(report.wrong) ? report.wrong : [];
  return [hub_date_text(held.record._date), held.record.subject, held.record.topic, report.percentage,
    Array.isArray(report.correct) ? report.correct.length : 0, wrong.length, report.time];
}

function hub_show_marksheet(pupils) {
  var choice = document.getElementById('hub-pupil-choice');
  var pupil = pupils.find(function (entry) { return entry.key === choice.value; }) || pupils[0];
  hub_fill_table(document.getElementById('hub-marksheet'),
    ['date', 'subject', 'topic', 'percentage', 'right', 'wrong', 'time_taken'],
    pupil ? pupil.scores.map(hub_record_row) : []);
}

function hub_show_mocks(data) {
  var mocks = data.records.filter(function (held) { return held.list !== 'scores'; });
  hub_fill_table(document.getElementById('hub-mocks'),
    ['computer', 'pupil', 'kind', 'subject', 'exam', 'percentage', 'date'],
    mocks.map(function (held) {
      return [held.computer, hub_pupil_name(held.profile), hub_text(held.list), held.record.subject,
        held.record.topic, (held.record.report || {}).percentage, hub_date_text(held.record._date)];
    }));
}

// The questions most often answered wrongly or left blank in the class's tests.
function hub_show_missed(data) {
  var counts = new Map();
  data.records.forEach(function (held) {
    if (held.list !== 'scores') return;
    var wrong = (held.record.report || {}).wrong;
    if (!Array.isArray(wrong)) return;
    wrong.forEach(function (entry) {
      if (!entry || typeof entry.qn_id !== 'string') return;
      var key = JSON.stringify([held.class, held.record.subject, entry.qn_id]);
      counts.set(key, (counts.get(key) || 0) + 1);
    });
  });
  var top = Array.from(counts.entries()).sort(function (a, b) { return b[1] - a[1]; }).slice(0, hub_missed_size);
  hub_fill_table(document.getElementById('hub-missed'), ['subject', 'question', 'times_missed'],
    top.map(function (entry) {
      var key = JSON.parse(entry[0]);
      var texts = ((data.questions || {})[key[0]] || {})[key[1]] || {};
      var question = document.createElement('div');
      question.className = 'hub-question';
      if (typeof texts[key[2]] === 'string') {
        question.innerHTML = texts[key[2]];
      } else {
        question.textContent = hub_text('question') + ' ' + key[2];
      }
      return [key[1], question, entry[1]];
    }));
}

// Every record of the class as CSV, one row per filed test, with the marksheet export's rules.
function hub_csv_text(data) {
  var header = ['computer', 'pupil', 'date', 'subject', 'topic', 'kind', 'percentage', 'right', 'wrong', 'blank',
    'time_taken'].map(function (key) { return hub_text(key); });
  var lines = [_csv_line(header)];
  data.records.forEach(function (held) {
    var record = held.record || {};
    var report = record.report || {};
    var wrong = Array.isArray(report.wrong) ? report.wrong : [];
    var blank = wrong.filter(function (entry) { return !entry || entry.u_ans == null || entry.u_ans === ''; }).length;
    lines.push(_csv_line([
      _csv_text(held.computer),
      _csv_text(hub_pupil_name(held.profile)),
      _iso_local(Number(record._date)),
      _csv_text(record.subject),
      _csv_text(record.topic),
      hub_text(held.list),
      _csv_text(report.percentage),
      Array.isArray(report.correct) ? report.correct.length : 0,
      wrong.length - blank,
      blank,
      _clock_text(_time_seconds(report.time)),
    ]));
  });
  return '\uFEFF' + lines.join('');
}

function hub_export(data) {
  var link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([hub_csv_text(data)], { type: 'text/csv;charset=utf-8' }));
  link.download = 'class-results.csv';
  document.body.appendChild(link);
  link.click();
  link.remove();
}

function hub_show_section(name) {
  document.querySelectorAll('.hub-section').forEach(function (section) {
    section.hidden = section.dataset.section !== name;
  });
  document.querySelectorAll('.hub-tabs .button').forEach(function (button) {
    button.classList.toggle('button-active', button.dataset.section === name);
  });
}

function hub_message(text, command) {
  var message = document.getElementById('hub-message');
  message.textContent = text || '';
  if (command) {
    var code = document.createElement('code');
    code.textContent = command;
    message.appendChild(document.createElement('br'));
    message.appendChild(code);
  }
}

function hub_show_class(data) {
  document.getElementById('hub-sign-in').hidden = true;
  document.getElementById('hub-class').hidden = false;
  document.querySelectorAll('.hub-only-signed-in').forEach(function (link) { link.hidden = false; });
  hub_message('');
  var pupils = hub_pupils(data);
  var choice = document.getElementById('hub-pupil-choice');
  choice.textContent = '';
  pupils.forEach(function (pupil) {
    var option = hub_cell('option', pupil.computer + ' — ' + hub_pupil_name(pupil.name));
    option.value = pupil.key;
    choice.appendChild(option);
  });
  choice.onchange = function () { hub_show_marksheet(pupils); };
  hub_show_overview(data, pupils);
  hub_show_marksheet(pupils);
  hub_show_mocks(data);
  hub_show_missed(data);
  document.getElementById('hub-export').onclick = function (event) {
    event.preventDefault();
    hub_export(data);
  };
}

function hub_load() {
  return fetch('/teacher/class', { credentials: 'same-origin' }).then(function (answer) {
    if (answer.status === 401) return hub_start();
    return answer.json().then(hub_show_class);
  });
}

function hub_sign_in(event) {
  event.preventDefault();
  var password = document.getElementById('hub-password').value;
  fetch('/teacher/sign-in', {
    method: 'POST',
    credentials: 'same-origin',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: 'password=' + encodeURIComponent(password),
  }).then(function (answer) {
    return answer.json().then(function (reply) {
      if (answer.ok) return hub_load();
      hub_message(hub_text(answer.status === 429 ? 'too_soon' : 'wrong_password', reply.wait));
    });
  }).catch(function () { hub_message(hub_text('unreachable')); });
}

function hub_start() {
  document.querySelectorAll('.hub-only-signed-in').forEach(function (link) { link.hidden = true; });
  document.getElementById('hub-class').hidden = true;
  return fetch('/teacher/state', { credentials: 'same-origin' }).then(function (answer) {
    return answer.json();
  }).then(function (state) {
    if (!state.password_set) {
      hub_message(hub_text('no_password'), 'zelu-primary --hub --set-password');
      return undefined;
    }
    if (state.signed_in) return hub_load();
    document.getElementById('hub-sign-in').hidden = false;
    document.getElementById('hub-password').focus();
    return undefined;
  }).catch(function () { hub_message(hub_text('unreachable')); });
}

function hub_labels() {
  document.documentElement.lang = hub_french() ? 'fr' : 'en';
  document.title = hub_text('title');
  document.getElementById('hub-title').textContent = hub_text('title');
  document.getElementById('hub-password-label').textContent = hub_text('password');
  document.getElementById('hub-sign-in-button').textContent = hub_text('sign_in');
  document.getElementById('hub-export').textContent = hub_text('export_csv');
  document.getElementById('hub-print').textContent = hub_text('print');
  document.getElementById('hub-sign-out').textContent = hub_text('sign_out');
  document.querySelectorAll('[data-text]').forEach(function (element) {
    element.textContent = hub_text(element.dataset.text);
  });
  document.querySelectorAll('.hub-tabs .button').forEach(function (button) {
    button.textContent = hub_text(button.dataset.section === 'pupil' ? 'marksheet' : button.dataset.section);
    button.addEventListener('click', function (event) {
      event.preventDefault();
      hub_show_section(button.dataset.section);
    });
  });
}

document.addEventListener('DOMContentLoaded', function () {
  hub_labels();
  document.getElementById('hub-sign-in').addEventListener('submit', hub_sign_in);
  document.getElementById('hub-print').addEventListener('click', function (event) {
    event.preventDefault();
    window.print();
  });
  document.getElementById('hub-sign-out').addEventListener('click', function (event) {
    event.preventDefault();
    fetch('/teacher/sign-out', { method: 'POST', credentials: 'same-origin' }).then(hub_start);
  });
  hub_start();
});
