// The uploads of results to the web service: the score upload after every marked test and the
// mock-score upload after a newly filed mock exam. Both are fire-and-forget: nobody waits for
// them, and a request that fails, never answers or gets a reply that is not JSON shows nothing
// and changes nothing. Each upload sends the whole current list, so the next one makes up for
// a failed one. Without a configured service address nothing is sent at all.

var _score_upload_path = 'Misc/backup_udata';

// The pupils' upload, sent after a score upload when the service asks for it (a class hub
// answers with `pupils` "wanted"): the active class's learner profiles and the tests filed
// under their names.
var _pupils_upload_path = 'Misc/backup_pupils';

var _mock_upload_paths = {
  'school-mock': 'Misc/backup_school_mock',
  'country-mock': 'Misc/backup_country_mock',
  'teacher-mock': 'Misc/backup_teacher_mock',
};

// The service's address for `path`, or null when the installation names no service.
function _service_address(path) {
  var settings = (window.zeluHost && zeluHost.settings) || {};
  var base = String(settings.service_base || '');
  if (!base) return null;
  return (base.slice(-1) === '/' ? base : base + '/') + path;
}

// POSTs `body` as a form to the service's `path`. Resolves with the reply when it is a JSON
// object, with null for any other outcome (no service, offline, an error status, a reply that
// is not JSON); never resolves while the service keeps the request open.
function _post_to_service(path, body) {
  var address = _service_address(path);
  if (!address || !_network_status()) return Promise.resolve(null);
  return new Promise(function (resolve) {
    app.request({
      url: address,
      method: 'POST',
      data: body,
      dataType: 'text',
      success: function (text) {
        resolve(_service_reply(text));
      },
      error: function () {
        resolve(null);
      },
    });
  });
}

// The reply text as an object, or null when it is not a JSON object.
function _service_reply(text) {
  try {
    var reply = JSON.parse(text);
    return reply !== null && typeof reply === 'object' && !Array.isArray(reply) ? reply : null;
  } catch (error) {
    return null;
  }
}

// The score upload: the active class's whole score list with its subject averages, the
// learner's account, pledged career and test counter. Resolves with true once a reply has
// been handled, false when nothing was sent or nothing usable came back.
function sync_scores() {
  return userData().then(function (record) {
    if (!record) return false;
    var key = record._key;
    return Promise.all([
      _uscore_stats(),
      getItem('career_pledge_' + key),
      getItem('uscore_status_' + key),
      getItem('uquiz_count_' + key),
    ]).then(function (values) {
      var scores = values[2];
      if (!Array.isArray(scores) || scores.length === 0) return false;
      var body = {
        _key: key,
        user: record.user,
        stats: values[0],
        career: values[1] == null ? null : values[1],
        quiz: scores,
        quiz_count: values[3] == null ? null : values[3],
      };
      return _post_to_service(_score_upload_path, body).then(function (reply) {
        if (reply && !reply.err && reply.pupils === 'wanted') sync_pupils();
        return _react_to_reply(reply, false, 'uscore_status_' + key, record.user);
      });
    });
  });
}

// The mock-score upload of one mock kind: every record of its mock score list, each with the
// class, the mock's name, the percentage and the subject's id added.
function sync_mock_scores(category = 'school-mock') {
  return userData().then(function (record) {
    if (!record) return false;
    var path = _mock_upload_paths[category];
    if (!path) return false;
    var user = record.user || {};
    var list_key = _mock_score_keys[category] + record._key;
    return getItem(list_key).then(function (list) {
      if (!Array.isArray(list)) return false;
      var subjects = (record.assets_temp && record.assets_temp.subjects) || [];
      var new_data = [];
      for (var i = 0; i < list.length; i++) {
        var score = list[i] || {};
        var subject = subjects.find(function (entry) {
          return entry && entry.name === score.subject;
        });
        if (!subject) return false;
        new_data.push(Object.assign({}, score, {
          class: user.class,
          category: score.topic,
          percentage: (score.report || {}).percentage,
          subject_id: subject.id,
        }));
      }
      var school = null;
      if (category === 'school-mock') {
        var first = Array.isArray(user.school) ? user.school[0] : undefined;
        if (!first) return false;
        school = first.school_id == null ? null : first.school_id;
      }
      var body = {
        _key: record._key,
        school: school,
        teacher: category === 'teacher-mock' ? 1 : null,
        system: user.system,
        new_data: new_data,
      };
      return _post_to_service(path, body).then(function (reply) {
        return _react_to_reply(reply, true, list_key, user);
      });
    });
  });
}

// The pupils' upload: the learner profiles made in the active record's class and their profile
// score entries of that class (without the whole score record, which the score upload carries).
// Its reply is not shown. Resolves with true once it was answered.
function sync_pupils() {
  return userData().then(function (record) {
    if (!record || !record.user) return false;
    var school_class = String(record.user.class);
    return Promise.all([getItem('psuedo_users'), getItem('psuedo')]).then(function (values) {
      var profiles = (Array.isArray(values[0]) ? values[0] : []).filter(function (profile) {
        return profile && String(profile.class) === school_class;
      });
      var entries = (Array.isArray(values[1]) ? values[1] : []).filter(function (entry) {
        return entry && entry.score && String(entry.score.class) === school_class;
      }).map(function (entry) {
        var score = entry.score;
        return {
          name: entry.name,
          score: { percentage: score.percentage, subject: score.subject, topic: score.topic, date: score.date, class: score.class, id: score.id },
        };
      });
      var body = { _key: record._key, class: school_class, profiles: profiles, entries: entries };
      return _post_to_service(_pupils_upload_path, body).then(function (reply) {
        return reply !== null;
      });
    });
  });
}

// The toast a reply asks for; "self_update" also merges the reply's `db` into the list the
// upload sent (`list_key`). Mock uploads (`mock`) also know "success" and "taken".
function _react_to_reply(reply, mock, list_key, user) {
  if (!reply) return false;
  if (reply.err) {
    _toast(_lang_switcher('err_update'));
  } else if (mock && reply.message === 'success') {
    _toast(_lang_switcher('success'));
  } else if (reply.status === 'updated') {
    _toast(_lang_switcher('data_synced'));
  } else if (mock && reply.status === 'taken') {
    _toast(_lang_switcher('data_taken'));
  } else if (reply.status === 'self_update') {
    _toast(_lang_switcher('data_synced'));
    return _merge_service_scores(list_key, reply.db, user, mock ? _same_mock : _same_score).then(function () {
      return true;
    });
  }
  return true;
}

// Two records of a score list are the same test when marked at the same moment in the same
// subject and topic; a mock score list holds one record per subject and topic.
function _same_score(a, b) {
  return String(a._date) === String(b._date) && _same_mock(a, b);
}

function _same_mock(a, b) {
  return a.subject === b.subject && a.topic === b.topic;
}

// Merges the service's copy of a list (`db`) into the score list under `key`: only its
// well-formed score records of the learner's class are taken, records already in the list
// (by `same`) stay as they are, and the list stays in marking order. Nothing else in the
// store is touched, the active class record least of all.
function _merge_service_scores(key, db, user, same) {
  if (!Array.isArray(db)) {
    console.warn('service: the reply\'s db is not a list of score records; ignored');
    return Promise.resolve(false);
  }
  var taken = [];
  db.forEach(function (candidate) {
    var score = _service_score(candidate, user);
    if (score) taken.push(score);
  });
  if (taken.length < db.length) {
    console.warn('service: ' + (db.length - taken.length) + ' of ' + db.length +
      ' entries of the reply\'s db are not score records of this class; ignored');
  }
  if (taken.length === 0) return Promise.resolve(false);
  return updateItem(key, function (list) {
    var merged = Array.isArray(list) ? list.slice() : [];
    var before = merged.length;
    taken.forEach(function (score) {
      if (!merged.some(function (held) { return held && same(held, score); })) merged.push(score);
    });
    if (merged.length === before) return undefined;
    return merged.sort(function (a, b) {
      return Number(a._date) - Number(b._date);
    });
  });
}

function _plain_record(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function _digit_value(value) {
  return (typeof value === 'number' && Number.isInteger(value) && value >= 0) ||
    (typeof value === 'string' && /^\d+$/.test(value));
}

function _text_list(value) {
  return Array.isArray(value) && value.every(function (item) { return typeof item === 'string'; });
}

// A score record as the service sends it back, checked field by field; null when it is not
// one, or belongs to another class. A form drops empty lists on the way to the service, so
// the answer lists missing from its copy come back as empty lists.
function _service_score(candidate, user) {
  if (!_plain_record(candidate) || !_plain_record(candidate.report)) return null;
  var report = candidate.report;
  var fits = typeof candidate.subject === 'string' && candidate.subject !== '' &&
    typeof candidate.topic === 'string' &&
    _digit_value(candidate._numerical_order) && _digit_value(candidate._date) &&
    typeof report.percentage === 'string' && /^\d{1,3}(\.\d+)?$/.test(report.percentage) &&
    Number(report.percentage) <= 100 &&
    (report.class == null || String(report.class) === String((user || {}).class)) &&
    (candidate.class == null || String(candidate.class) === String((user || {}).class)) &&
    (report.correct === undefined || _text_list(report.correct)) &&
    (report.qns === undefined || _text_list(report.qns)) &&
    (report.wrong === undefined || (Array.isArray(report.wrong) && report.wrong.every(function (entry) {
      return _plain_record(entry) && typeof entry.qn_id === 'string' &&
        (entry.u_ans == null || typeof entry.u_ans === 'string');
    }))) &&
    (report.time === undefined || typeof report.time === 'string') &&
    (candidate.tutor_id === undefined || candidate.tutor_id === null || typeof candidate.tutor_id === 'string');
  if (!fits) return null;
  return Object.assign({}, candidate, {
    report: Object.assign({}, report, {
      correct: report.correct || [],
      wrong: report.wrong || [],
      qns: report.qns || [],
    }),
  });
}
