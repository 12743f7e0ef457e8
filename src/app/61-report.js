// The progress report of the chosen learner profile (or of the class when none is chosen):
// per subject the tests taken, average, best, last, a small trend chart and the time spent;
// the ten questions most often missed with their right answers; the mistakes still due. It can
// be printed (A4, through the window's print dialog) and the class's marksheet exported as CSV.
// Names a learner typed are set as text, never as markup.

var _report_most_missed_size = 10;

// The seconds a time-taken text ("h : m : s", with one or two blanks) stands for; 0 when it
// is not one.
function _time_seconds(text) {
  var pieces = String(text == null ? '' : text).split(':').map(function (piece) {
    return parseInt(piece, 10);
  });
  if (pieces.length !== 3 || pieces.some(isNaN)) return 0;
  return pieces[0] * 3600 + pieces[1] * 60 + pieces[2];
}

// Figures per subject, in the order the subjects first occur: {subject, taken, average, best,
// last (percentages as numbers), seconds, trend (the percentages in test order)}.
function _report_subjects(records) {
  var subjects = [];
  var by_name = new Map();
  records.forEach(function (record) {
    var figures = by_name.get(record.subject);
    if (!figures) {
      figures = { subject: record.subject, taken: 0, average: 0, best: -Infinity, last: 0, seconds: 0, trend: [] };
      by_name.set(record.subject, figures);
      subjects.push(figures);
    }
    var report = record.report || {};
    var percentage = _chart_percentage(report.percentage);
    figures.taken += 1;
    figures.trend.push(percentage);
    figures.best = Math.max(figures.best, percentage);
    figures.last = percentage;
    figures.seconds += _time_seconds(report.time);
  });
  subjects.forEach(function (figures) {
    figures.average = figures.trend.reduce(function (sum, value) { return sum + value; }, 0) / figures.taken;
  });
  return subjects;
}

// Every question missed in `records` (wrong or blank) with how many times, most missed first;
// among equals, the one missed first comes first. Entries: {subject, qn_id, count}.
function _report_most_missed(records) {
  var counted = [];
  var by_question = new Map();
  records.forEach(function (record) {
    ((record.report || {}).wrong || []).forEach(function (wrong) {
      if (!wrong) return;
      var id = record.subject + '\u0000' + wrong.qn_id;
      var entry = by_question.get(id);
      if (!entry) {
        entry = { subject: record.subject, qn_id: wrong.qn_id, count: 0, first: counted.length };
        by_question.set(id, entry);
        counted.push(entry);
      }
      entry.count += 1;
    });
  });
  return counted.sort(function (a, b) {
    return b.count - a.count || a.first - b.first;
  }).map(function (entry) {
    return { subject: entry.subject, qn_id: entry.qn_id, count: entry.count };
  });
}

// The score records of the report: the chosen profile's (its profile score entries in this
// class), or the class's whole score list.
function _report_records(record, profile) {
  if (!profile) {
    return getItem('uscore_status_' + record._key).then(function (scores) {
      return Array.isArray(scores) ? scores : [];
    });
  }
  return getItem('psuedo').then(function (entries) {
    return (Array.isArray(entries) ? entries : []).filter(function (entry) {
      return entry && entry.name === profile.name && entry.score && entry.score.class === (record.user || {}).class;
    }).map(function (entry) {
      return entry.score.score;
    });
  }).then(function (scores) {
    return scores.filter(function (score) {
      return score && typeof score === 'object';
    });
  });
}

// A promise of everything the report shows.
function _report_data() {
  return _practice_state().then(function (state) {
    var record = state.record;
    if (!record) return null;
    return _report_records(record, state.profile).then(function (records) {
      var bank = record.assets_temp ? record.assets_temp.mcqs : undefined;
      var user = record.user || {};
      var dates = records.map(function (score) { return Number(score._date); }).filter(isFinite);
      var most_missed = _report_most_missed(records).filter(function (entry) {
        return Boolean(_bank_question(bank, entry.subject, entry.qn_id));
      }).slice(0, _report_most_missed_size);
      return {
        name: state.profile ? state.profile.name : user.name,
        class_name: user.class_public || user.class,
        school: Array.isArray(user.school) && user.school[0] ? user.school[0].school_name : '',
        from: dates.length ? Math.min.apply(null, dates) : null,
        to: dates.length ? Math.max.apply(null, dates) : null,
        subjects: _report_subjects(records),
        most_missed: most_missed.map(function (entry) {
          return Object.assign({ question: _bank_question(bank, entry.subject, entry.qn_id) }, entry);
        }),
        due: state.due.map(function (entry) {
          return Object.assign({ question: _bank_question(bank, entry.subject, entry.qn_id) }, entry);
        }),
        user: user,
      };
    });
  });
}

function _report_number(value) {
  return (Math.round(value * 100) / 100).toFixed(2) + ' %';
}

function _report_duration(seconds) {
  var hours = Math.floor(seconds / 3600);
  var minutes = Math.floor(seconds / 60) % 60;
  return hours ? hours + ' h ' + minutes + ' min' : minutes + ' min ' + (seconds % 60) + ' s';
}

function _report_date(ms) {
  return new Date(ms).toLocaleDateString(_lang_code() === 'fr' ? 'fr-FR' : 'en-GB');
}

// An element of `tag` with `class_name` holding `text` as text.
function _report_element(tag, class_name, text) {
  var element = document.createElement(tag);
  element.className = class_name;
  if (text !== undefined) element.textContent = text == null ? '' : String(text);
  return element;
}

function _report_subject_card(figures) {
  var card = _report_element('div', 'card report-subject');
  card.appendChild(_report_element('div', 'report-subject-name', figures.subject));
  var table = _report_element('div', 'report-figures');
  [
    ['report_tests_taken', String(figures.taken)],
    ['report_average', _report_number(figures.average)],
    ['report_best', _report_number(figures.best)],
    ['report_last', _report_number(figures.last)],
    ['report_time_spent', _report_duration(figures.seconds)],
  ].forEach(function (pair) {
    var cell = _report_element('div', 'report-figure ' + pair[0].replace(/_/g, '-'));
    cell.appendChild(_report_element('span', 'report-figure-label', _lang_switcher(pair[0])));
    cell.appendChild(_report_element('span', 'report-figure-value', pair[1]));
    table.appendChild(cell);
  });
  card.appendChild(table);
  var canvas = _report_element('canvas', 'report-trend');
  canvas.width = 340;
  canvas.height = 90;
  card.appendChild(canvas);
  return card;
}

// A small line chart of a subject's percentages, test after test, and a picture of it for
// printing (the window's printing cannot render a canvas).
function _report_trend_chart(canvas, trend) {
  var accent = getComputedStyle(document.documentElement).getPropertyValue('--zelu-accent').trim();
  var chart = new Chart(canvas.getContext('2d'), {
    type: 'line',
    data: {
      labels: trend.map(function (value, index) { return index + 1; }),
      datasets: [{ data: trend, borderColor: accent, backgroundColor: accent, fill: false, lineTension: 0 }],
    },
    options: {
      responsive: false,
      animation: false,
      // Room for a point at 100 %.
      layout: { padding: { top: 6, right: 8 } },
      legend: { display: false },
      tooltips: { enabled: false },
      scales: { yAxes: [{ ticks: { min: 0, max: 100, stepSize: 50 } }] },
    },
  });
  var picture = _report_element('img', 'report-trend-print');
  picture.alt = '';
  picture.src = canvas.toDataURL('image/png');
  canvas.after(picture);
  return chart;
}

// A question of the bank as the report lists it: the subject, the question text and the
// right answer (the maker's markup), and a note such as the times missed.
function _report_question_item(entry, note) {
  var question = entry.question;
  return Promise.all([customiseData(question.question), customiseData(question.answers ? question.answers.a : '')])
    .then(function (texts) {
      var item = _report_element('li', 'report-question');
      item.appendChild(_report_element('div', 'report-question-subject', entry.subject));
      var text = _report_element('div', 'report-question-text');
      text.innerHTML = texts[0];
      item.appendChild(text);
      var answer = _report_element('div', 'report-question-answer');
      answer.appendChild(_report_element('b', '', _lang_switcher('report_right_answer')));
      var answer_text = _report_element('span', '');
      answer_text.innerHTML = texts[1];
      answer.appendChild(answer_text);
      item.appendChild(answer);
      if (note) item.appendChild(_report_element('div', 'report-question-count', note));
      return item;
    });
}

function _report_question_list($section, heading, entries, note_of, empty_text) {
  $section[0].replaceChildren(_report_element('h2', 'report-heading', heading));
  if (entries.length === 0) {
    $section[0].appendChild(_report_element('div', 'report-none', empty_text));
    return Promise.resolve();
  }
  return Promise.all(entries.map(function (entry) {
    return _report_question_item(entry, note_of(entry));
  })).then(function (items) {
    var list = _report_element('ol', 'report-questions');
    items.forEach(function (item) { list.appendChild(item); });
    $section[0].appendChild(list);
  });
}

// Fills the report view `$page` with `data`.
function _show_report($page, data) {
  $page.find('.report-name').text(_lang_switcher('report_name') + (data.name || ''));
  $page.find('.report-class').text(_lang_switcher('report_class') + (data.class_name || ''));
  $page.find('.report-school').text(data.school ? _lang_switcher('report_school') + data.school : '');
  if (data.subjects.length === 0) {
    $page.find('.report-empty').text(_lang_switcher('report_no_tests'));
    return Promise.resolve();
  }
  $page.find('.report-period').text(_lang_switcher('report_period', _report_date(data.from), _report_date(data.to)));
  $page.find('.report-print, .report-export').prop('disabled', false);
  var subjects = $page.find('.report-subjects')[0];
  data.subjects.forEach(function (figures) {
    var card = _report_subject_card(figures);
    subjects.appendChild(card);
    _report_trend_chart(card.querySelector('canvas'), figures.trend);
  });
  return Promise.all([
    _report_question_list($page.find('.report-most-missed'), _lang_switcher('report_most_missed'), data.most_missed,
      function (entry) {
        return entry.count === 1 ? _lang_switcher('report_missed_once') : _lang_switcher('report_times_missed', entry.count);
      }, _lang_switcher('report_none_missed')),
    _report_question_list($page.find('.report-due'), _lang_switcher('report_due'), data.due,
      function () { return ''; }, _lang_switcher('report_none_due')),
  ]);
}

// Saves the marksheet: through the window's host into the Documents folder, or as a download
// where the views run in a browser.
function _export_marksheet(user) {
  var class_name = String(user.class_public || user.class || '');
  return marksheet_csv().then(function (text) {
    if (window.zeluHost && zeluHost.channel) {
      return zeluHost.invoke('save_marksheet', { class: class_name, text: text }).then(function (file) {
        _toast(_lang_switcher('report_saved', _escape_html(file)), 5000);
        return file;
      }, function (error) {
        console.error('the marksheet was not saved:', error);
        _toast(_lang_switcher('report_not_saved'));
        return null;
      });
    }
    var link = document.createElement('a');
    // "external": the router leaves the link to the browser.
    link.className = 'external';
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/csv;charset=utf-8' }));
    link.download = 'zelu-marksheet-' + (class_name.replace(/[^\p{L}\p{N}_]+/gu, '-') || 'class') + '-' +
      _local_day(Date.now()) + '.csv';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
    return link.download;
  });
}

// The results view's way to the report.
on_page_init('results-page', function (page) {
  var $button = $$('<a class="button button-fill report-open" href="/report/"></a>');
  $button.text(_lang_switcher('report_button'));
  $button.insertAfter(page.$el.find('.marksheet'));
});

on_page_init('report-page', function (page) {
  var $page = page.$el;
  _show_loader();
  show_adverts();
  $page.find('.module-name').text(_lang_switcher('report_page'));
  $page.find('.report-title').text(_lang_switcher('report_page'));
  $page.find('.report-print').text(_lang_switcher('report_print'));
  $page.find('.report-export').text(_lang_switcher('report_export'));
  _report_data().then(function (data) {
    if (!data) return;
    $page.find('.report-print').on('click', function () { window.print(); });
    $page.find('.report-export').on('click', function () { _export_marksheet(data.user); });
    return _show_report($page, data);
  }).then(function () {
    $page.addClass('report-ready');
    setTimeout(_close, 500);
  });
});
