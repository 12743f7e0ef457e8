// Subject averages of the active class's score list, and the orientation verdict that names
// the learner's strongest subject with a career and an institution for it.

// The chart form reads a percentage as a number, anything that is not one counting as 0.
function _chart_percentage(text) {
  var value = Number(text);
  return isNaN(value) ? 0 : value;
}

// One entry {subj, mark} per subject of `scores` (mark: the unrounded mean percentage), in
// the order the subjects first occur; names are compared exactly. `read` turns a stored
// percentage into a number; `with_frequency` adds the number of records of each subject.
function _subject_averages(scores, read, with_frequency) {
  var entries = [];
  var by_subject = new Map();
  scores.forEach(function (record) {
    var report = (record && record.report) || {};
    var subject = record ? record.subject : undefined;
    var entry = by_subject.get(subject);
    if (!entry) {
      entry = { subj: subject, sum: 0, count: 0 };
      by_subject.set(subject, entry);
      entries.push(entry);
    }
    entry.sum += read(report.percentage);
    entry.count += 1;
  });
  return entries.map(function (entry) {
    var average = { subj: entry.subj, mark: entry.sum / entry.count };
    if (with_frequency) average.frequency = entry.count;
    return average;
  });
}

// The upload form: a promise of the averages of the active class's score list with their
// frequencies, percentages parsed as they are (a non-number makes its subject's mean NaN);
// false without an active class record or a score list.
function _uscore_stats() {
  return userData().then(function (record) {
    if (!record) return false;
    return getItem('uscore_status_' + record._key).then(function (scores) {
      if (!Array.isArray(scores)) return false;
      return _subject_averages(scores, parseFloat, true);
    });
  });
}

// Ascending order by one field (`mark` unless named).
function _compare_object_array(a, b, field = 'mark') {
  if (a[field] < b[field]) return -1;
  if (a[field] > b[field]) return 1;
  return 0;
}

// Writes the orientation verdict for `averages` into #orientation-verdict: the best mean
// (among equal ones, the subject that first occurs latest), the first career entry for it and
// the learner's country. Nothing is written without a class record, a careers list or averages.
function _orientate_user(averages) {
  return userData().then(function (record) {
    if (!record || !averages || averages.length === 0) return;
    var careers = record.assets_perm && record.assets_perm.careers;
    if (!Array.isArray(careers)) return;
    var ordered = averages.slice().sort(function (a, b) {
      return _compare_object_array(a, b, 'mark');
    });
    var best = ordered[ordered.length - 1];
    var country = (record.user || {}).country_name;
    var career = careers.find(function (entry) {
      return entry && entry.subject === best.subj;
    });
    $$('#orientation-verdict').html(career
      ? _lang_switcher('orientation_verdict', career.subject, country, career.career, career.institution)
      : _lang_switcher('no_orientation_verdict', best.subj, country));
  });
}
