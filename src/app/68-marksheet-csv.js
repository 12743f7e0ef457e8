// The marksheet of the active class as a CSV file a spreadsheet opens as it is: a byte-order
// mark (so accents survive on Windows), fields quoted the RFC 4180 way, lines ending in CRLF,
// one row per marked test with its local date-time in ISO 8601 and the profile it was filed
// under. A text a spreadsheet would take for a formula is written so that it stays text.

// YYYY-MM-DDTHH:MM:SS in local time.
function _iso_local(ms) {
  var date = new Date(ms);
  return _local_day(ms) + 'T' + _two_digits(date.getHours()) + ':' + _two_digits(date.getMinutes()) + ':' +
    _two_digits(date.getSeconds());
}

// A text starting like a formula (=, +, -, @, or a tab or carriage return) gets an apostrophe
// in front, which a spreadsheet shows as text.
function _csv_text(value) {
  var text = value == null ? '' : String(value);
  return /^[=+\-@\t\r]/.test(text) ? "'" + text : text;
}

// One field: quoted, with its quotes doubled, when it holds a comma, a quote or a line break.
function _csv_field(value) {
  var text = String(value);
  return /[",\r\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
}

function _csv_line(fields) {
  return fields.map(_csv_field).join(',') + '\r\n';
}

// Seconds as H:MM:SS.
function _clock_text(seconds) {
  return Math.floor(seconds / 3600) + ':' + _two_digits(Math.floor(seconds / 60) % 60) + ':' + _two_digits(seconds % 60);
}

// The identity of a filed test across the lists that hold it.
function _score_identity(order, date) {
  return String(order) + '|' + String(date);
}

// The test kind of a score record: a mock exam's by the mock list it is in; otherwise a
// practice test by its topic label (one of `practice_topics`), a topic test by its count-up
// time text (two blanks around each colon), and any other kind is a timed test.
function _score_kind(record, mock_kinds, practice_topics) {
  var mock = mock_kinds.get(_score_identity(record._numerical_order, record._date));
  if (mock) return mock;
  if (practice_topics.indexOf(record.topic) !== -1) return 'kind_practice';
  var time = record.report && record.report.time;
  return / {2}: {2}/.test(String(time)) ? 'kind_topic' : 'kind_timed';
}

// The CSV text of `scores`, with `profiles` (identity -> profile name) and `mock_kinds`
// (identity -> kind key).
function _marksheet_text(scores, profiles, mock_kinds) {
  var header = ['csv_date_time', 'csv_subject', 'csv_topic', 'csv_kind', 'csv_percentage', 'csv_right', 'csv_wrong',
    'csv_blank', 'csv_time_taken', 'csv_profile'].map(function (key) { return _lang_switcher(key); });
  var practice_label = _lang_table().my_mistakes;
  var practice_topics = [practice_label.en, practice_label.fr];
  var lines = [_csv_line(header)];
  scores.forEach(function (record) {
    if (!record || typeof record !== 'object') return;
    var report = record.report || {};
    var wrong = Array.isArray(report.wrong) ? report.wrong : [];
    var blank = wrong.filter(function (entry) {
      return !entry || entry.u_ans == null || entry.u_ans === '';
    }).length;
    lines.push(_csv_line([
      _iso_local(Number(record._date)),
      _csv_text(record.subject),
      _csv_text(record.topic),
      _lang_switcher(_score_kind(record, mock_kinds, practice_topics)),
      _csv_text(report.percentage),
      Array.isArray(report.correct) ? report.correct.length : 0,
      wrong.length - blank,
      blank,
      _clock_text(_time_seconds(report.time)),
      _csv_text(profiles.get(_score_identity(record._numerical_order, record._date)) || ''),
    ]));
  });
  return '\uFEFF' + lines.join('');
}

// A promise of the CSV text of the active class's marksheet.
function marksheet_csv() {
  return userData().then(function (record) {
    var key = record ? record._key : undefined;
    var mock_lists = Object.keys(_mock_score_keys);
    return Promise.all([getItem('uscore_status_' + key), getItem('psuedo')].concat(mock_lists.map(function (kind) {
      return getItem(_mock_score_keys[kind] + key);
    }))).then(function (values) {
      var profiles = new Map();
      (Array.isArray(values[1]) ? values[1] : []).forEach(function (entry) {
        var score = entry && entry.score;
        if (score && (!record || score.class === (record.user || {}).class)) profiles.set(_score_identity(score.id, score.date), entry.name);
      });
      var mock_kinds = new Map();
      mock_lists.forEach(function (kind, index) {
        (Array.isArray(values[index + 2]) ? values[index + 2] : []).forEach(function (score) {
          if (score) mock_kinds.set(_score_identity(score._numerical_order, score._date), 'kind_' + kind.replace('-', '_'));
        });
      });
      return _marksheet_text(Array.isArray(values[0]) ? values[0] : [], profiles, mock_kinds);
    });
  });
}
