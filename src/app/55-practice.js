// Practise my mistakes: every question answered wrong or left blank in a marked test is kept,
// per class and learner profile, and comes back in a practice test until it has been answered
// right in practice on two different days. The practice test runs, is marked, reviewed and
// filed like a topic test, under the topic "My mistakes".

// Right answers in practice on this many different days put a mistake away.
var _practice_days_needed = 2;
// A practice test asks at most this many questions.
var _practice_test_size = 20;

// The store key of the mistakes of class `class_key` for `profile` (the class itself when no
// profile is chosen): a list of {subject, qn_id, missed, first_missed, last_missed, right_days}
// where `missed` counts the wrong answers, the two moments are in ms and `right_days` holds the
// local days (YYYY-MM-DD) of right answers in practice since the last wrong one.
function _practice_key(class_key, profile) {
  return 'practice_mistakes_' + class_key + '_' + (profile ? 'profile_' + profile.id : 'class');
}

// A whole number below 100 with two digits.
function _two_digits(n) {
  return (n < 10 ? '0' : '') + n;
}

// The local calendar day of a moment in ms, as YYYY-MM-DD.
function _local_day(ms) {
  var date = new Date(ms);
  return date.getFullYear() + '-' + _two_digits(date.getMonth() + 1) + '-' + _two_digits(date.getDate());
}

function _practice_entry(list, subject, id) {
  return list.find(function (entry) {
    return entry.subject === subject && entry.qn_id === id;
  });
}

// The mistakes after one marked test `score` (a practice test when `practice`): its right
// answers in practice count a day each, then its wrong and blank answers go (back) to the start.
function _practice_update(list, score, practice) {
  var mistakes = Array.isArray(list) ? list.slice() : [];
  var report = score.report || {};
  var day = _local_day(score._date);
  if (practice) {
    (report.correct || []).forEach(function (id) {
      var entry = _practice_entry(mistakes, score.subject, id);
      if (!entry) return;
      if (entry.right_days.indexOf(day) === -1) entry.right_days = entry.right_days.concat([day]);
      if (entry.right_days.length >= _practice_days_needed) mistakes.splice(mistakes.indexOf(entry), 1);
    });
  }
  (report.wrong || []).forEach(function (wrong) {
    var entry = _practice_entry(mistakes, score.subject, wrong.qn_id);
    if (!entry) {
      entry = { subject: score.subject, qn_id: wrong.qn_id, missed: 0, first_missed: score._date };
      mistakes.push(entry);
    }
    entry.missed += 1;
    entry.last_missed = score._date;
    entry.right_days = [];
  });
  return mistakes;
}

// True when the mistake is due on `day`: never answered right in practice since it was last
// missed, or answered right on an earlier day only.
function _practice_is_due(entry, day) {
  return entry.right_days.length === 0 || entry.right_days.every(function (right_day) {
    return right_day < day;
  });
}

// The due mistakes among `list` on the day of `now`, oldest first (by the last wrong answer),
// leaving out those whose question `exists(subject, id)` no longer finds.
function _practice_due_entries(list, now, exists) {
  var day = _local_day(now);
  return (Array.isArray(list) ? list : []).filter(function (entry) {
    return _practice_is_due(entry, day) && exists(entry.subject, entry.qn_id);
  }).map(function (entry, position) {
    return { entry: entry, position: position };
  }).sort(function (a, b) {
    return a.entry.last_missed - b.entry.last_missed || a.position - b.position;
  }).map(function (item) {
    return item.entry;
  });
}

// The first question of the bank's subject with this identifier, or nothing.
function _bank_question(bank, subject, id) {
  var questions = bank ? bank[subject] : undefined;
  return Array.isArray(questions) ? questions.find(function (question) {
    return question && question.question_id === id;
  }) : undefined;
}

// A promise of {record, profile, due} for the active class and the chosen profile: `due` the
// due mistakes of every subject (or of `subject` only), oldest first.
function _practice_state(subject) {
  return Promise.all([userData(), _chosen_profile()]).then(function (values) {
    var record = values[0];
    if (!record) return { record: record, profile: values[1], due: [] };
    var bank = record.assets_temp ? record.assets_temp.mcqs : undefined;
    return getItem(_practice_key(record._key, values[1])).then(function (list) {
      var due = _practice_due_entries(list, Date.now(), function (entry_subject, id) {
        return (subject === undefined || entry_subject === subject) && Boolean(_bank_question(bank, entry_subject, id));
      });
      return { record: record, profile: values[1], due: due };
    });
  });
}

// A promise of the identifiers of the subject's due mistakes, in the order a practice test asks them.
function practice_due(subject_name) {
  return _practice_state(subject_name).then(function (state) {
    return state.due.map(function (entry) {
      return entry.qn_id;
    });
  });
}

// Files the mistakes of a marked test for the chosen profile (run by the marking).
function _practice_after_marking(class_key, score, practice) {
  return _chosen_profile().then(function (profile) {
    return updateItem(_practice_key(class_key, profile), function (list) {
      return _practice_update(list, score, practice);
    });
  });
}

// The chooser's first row, "Practise my mistakes" with the number due, when any is due.
function _fill_practice_row(chooser) {
  return practice_due(chooser.subject).then(function (ids) {
    if (ids.length === 0) return;
    var $row = $$('<div class="practice-section"><ul><li><a id="practise-mistakes" class="button chooser-row">' +
      '<span class="practise-label"></span><span class="practise-count"></span></a></li></ul></div>');
    $row.find('.practise-label').text(_lang_switcher('practise_mistakes'));
    $row.find('.practise-count').text(String(ids.length));
    $row.find('a').on('click', function () {
      _choose(chooser, true, function () {
        return practice_due(chooser.subject).then(function (due) {
          var questions = due.slice(0, _practice_test_size).map(function (id) {
            return chooser.questions.find(function (question) {
              return question.question_id === id;
            });
          });
          return { questions: questions, topic: _lang_switcher('my_mistakes'), kind: null, practice: true };
        });
      });
    });
    $row.insertBefore(chooser.$popup.find('#mcq-country-mock'));
  });
}
