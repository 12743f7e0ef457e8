// Choosing a test: the subject list, the test view's chooser with its exam, personalised mock,
// mock mode, category and topic sections, and the rules that turn a chooser row into the
// questions, the kind and the topic label of a test run.

// Shuffles `array` in place (Durstenfeld's form of Fisher-Yates) and returns it.
function shuffle(array) {
  var i = array.length;
  while (i !== 0) {
    var j = Math.floor(Math.random() * i);
    i -= 1;
    var kept = array[i];
    array[i] = array[j];
    array[j] = kept;
  }
  return array;
}

// The first subject entry named `subject`, or nothing.
function get_subject_details(subject, subjects) {
  if (!Array.isArray(subjects)) return undefined;
  for (var i = 0; i < subjects.length; i++) {
    if (subjects[i] && subjects[i].name === subject) return subjects[i];
  }
  return undefined;
}

// Distinct values in first-seen order, sorted by character code when `sorted`.
function _distinct(values, sorted) {
  var seen = new Set();
  var out = [];
  values.forEach(function (value) {
    if (!seen.has(value)) {
      seen.add(value);
      out.push(value);
    }
  });
  return sorted ? out.sort() : out;
}

// Every topic name of the subject's questions, in bank order, each once.
function _topic_names(questions) {
  var names = [];
  questions.forEach(function (question) {
    (question.topic_arr || []).forEach(function (topic) {
      if (topic && topic.name) names.push(topic.name);
    });
  });
  return _distinct(names, false);
}

function _category_names(questions) {
  return _distinct(questions.map(function (question) {
    return question.category;
  }).filter(function (category) {
    return category;
  }), true);
}

// Personalised mocks: a name counts only where its third character is the question's class.
function _personal_mock_names(questions) {
  return _distinct(questions.filter(function (question) {
    return question.mock_category && question.mock_category.charAt(2) === question._class;
  }).map(function (question) {
    return question.mock_category;
  }), true);
}

// A topic test's questions: a question once for every topic entry of that name it carries.
function _topic_questions(questions, name) {
  var out = [];
  questions.forEach(function (question) {
    (question.topic_arr || []).forEach(function (topic) {
      if (topic && topic.name === name) out.push(question);
    });
  });
  return out;
}

function _questions_where(questions, field, value) {
  return questions.filter(function (question) {
    return question[field] === value;
  });
}

// An exam's questions in bank order: those whose identifier is in the exam's JSON list.
// A list that is not readable selects nothing.
function _exam_questions(questions, exam) {
  var ids;
  try {
    ids = JSON.parse(exam.mcqs);
  } catch (error) {
    return [];
  }
  if (!Array.isArray(ids)) return [];
  return questions.filter(function (question) {
    return ids.indexOf(question.question_id) !== -1;
  });
}

// The moment an exam opens, in ms; NaN when the text is not a date. "2026-03-02 08:00:00" is
// read as local time in every engine (some refuse the blank between date and time).
function _exam_start(text) {
  var parts = /^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2})(?::(\d{2}))?$/.exec(String(text));
  if (!parts) return Date.parse(text);
  return new Date(+parts[1], parts[2] - 1, +parts[3], +parts[4], +parts[5], +(parts[6] || 0)).getTime();
}

// The exams of the subject that have opened, in list order.
function _offered_exams(exams, subject_id, now) {
  if (!Array.isArray(exams)) return [];
  return exams.filter(function (exam) {
    // Loose on purpose: "3" and 3 are the same subject.
    return exam && exam.subject == subject_id && _exam_start(exam.start_date) < now;
  });
}

// The three exam sections of the chooser: where they go, their heading, kind and row class.
var _exam_sections = [
  {
    list: 'country_exams', section: '#mcq-country-mock', kind: 'country_mock', row: 'country-mock-exam',
    heading: function (user) {
      return (user.country_name || ' Country') + ' Mock ';
    },
  },
  {
    list: 'school_exams', section: '#mcq-school-mock', kind: 'school_mock', row: 'school-mock-exam',
    heading: function (user) {
      return (Array.isArray(user.school) && user.school[0] ? user.school[0].school_name : 'School ') + ' Mock';
    },
  },
  {
    list: 'teacher_exams', section: '#mcq-teacher-mock', kind: 'teacher_mock', row: 'teacher-mock-exam',
    heading: function (user) {
      return (Array.isArray(user.teacher) && user.teacher[0] ? user.teacher[0].name : 'Teacher') + ' Mock';
    },
  },
];

// ---- The subject list view

on_page_init('main-evaluation-page', function (page) {
  var $page = page.$el;
  _show_loader(1000);
  show_adverts();
  $page.find('.module-name').text(_lang_switcher('evaluations'));
  userData().then(function (record) {
    var bank = record && record.assets_temp ? record.assets_temp.mcqs : undefined;
    if (!_no_content(bank)) return;
    var $list = $page.find('#mcq-subject-list ul');
    Object.keys(bank).sort().forEach(function (name) {
      $list.append(
        '<li class="subject-row"><div class="item-content">' +
          '<div class="item-media"><span class="el-box">' + _escape_html(name.slice(0, 3)) + '</span></div>' +
          '<div class="item-inner"><a class="button subject-link" href="/evaluation/' + _escape_html(name) + '/">' +
          _escape_html(name) + '</a></div>' +
        '</div></li>'
      );
    });
  });
});

// ---- The test view: the chooser

on_page_init('evaluation-page', function (page) {
  var $page = page.$el;
  var subject = page.route.params.index;
  $page.find('.choose_topic').text(_lang_switcher('choose_topic'));
  $page.find('.shuffle-mcqs').text(_lang_switcher('shuffle_mcqs'));
  $page.find('.self-test-mode').text(_lang_switcher('self_mock_mode_msg'));
  $page.find('.mark-now').text(_lang_switcher('mark_now'));
  $page.find('.congratulations').text(_lang_switcher('congratulations'));
  $page.find('.see-results').text(_lang_switcher('see_results'));
  $page.find('.slogan-text').text(_lang_switcher('slogan'));
  _show_loader(1000);
  show_adverts(subject);
  _active_record().then(function (record) {
    if (!record) return;
    if (!record.assets_temp) {
      _check_assets(record.assets_temp);
      return;
    }
    var questions = (record.assets_temp.mcqs || {})[subject];
    if (!Array.isArray(questions) || questions.length === 0) {
      _no_questions($page, subject);
      return;
    }
    var chooser = {
      $page: $page,
      $popup: $page.find('.popup-zelu'),
      subject: subject,
      details: get_subject_details(subject, record.assets_temp.subjects),
      questions: questions,
      user: record.user || {},
    };
    _warm_pictures(questions);
    _fill_exam_sections(chooser);
    _set_subject_title(chooser, subject);
    _popup_open(chooser.$popup);
    _fill_topic_list(chooser);
    _fill_mock_mode_row(chooser);
    _fill_category_list(chooser);
    _fill_personal_mock_list(chooser);
    _fill_practice_row(chooser);
    setTimeout(_close, 500);
  });
});

// A subject with nothing to test: say so and take the learner back to where they came from.
function _no_questions($page, label) {
  $page.find('.subject-title').text(label);
  _alert('<b>' + label + '</b><br>' + _lang_switcher('no_questions_msg'), _lang_switcher('no_content'), function () {
    if ($page.hasClass('page-current')) mainView.router.back();
  });
}

// Builds the picture table of the active record now, while the learner chooses, so that
// the test itself starts without reading the record again.
function _warm_pictures(questions) {
  for (var i = 0; i < questions.length; i++) {
    if (questions[i].img) {
      get_img(questions[i].img);
      return;
    }
  }
}

// The navbar's right side and the chooser's title (the chooser may be outside the page).
function _set_subject_title(chooser, text) {
  chooser.$page.find('.subject-title').text(text);
  chooser.$popup.find('.subject-title').text(text);
}

function _subject_id(chooser) {
  return chooser.details ? chooser.details.id : 1;
}

function _fill_exam_sections(chooser) {
  var now = Date.now();
  _exam_sections.forEach(function (kind) {
    var $section = chooser.$popup.find(kind.section);
    var all = chooser.user[kind.list];
    // Without any teacher exam list the teacher section stays, empty.
    if (all === undefined && kind.list === 'teacher_exams') return;
    var exams = _offered_exams(all, _subject_id(chooser), now);
    if (exams.length === 0) {
      $section.hide();
      return;
    }
    $section.html('<div class="assessment-title block">' + kind.heading(chooser.user) + '</div><ul></ul>');
    var $rows = $section.find('ul');
    exams.forEach(function (exam) {
      var label = kind.list === 'teacher_exams' ? exam.name : exam.name + ':<small>' + exam.start_date + '</small>';
      var $row = $$('<li><a class="button chooser-row ' + kind.row + '">' + label + '</a></li>');
      $row.find('a').attr('data-exam', String(exam.id));
      if (exam.tutor_id !== undefined) $row.find('a').attr('data-tutor', String(exam.tutor_id));
      $row.find('a').on('click', function () {
        // Teacher exams show no loader.
        _choose(chooser, kind.list !== 'teacher_exams', function () {
          return _exam_choice(chooser, kind, String(exam.id));
        });
      });
      $rows.append($row);
    });
  });
}

function _fill_topic_list(chooser) {
  var names = _topic_names(chooser.questions);
  var $section = chooser.$popup.find('#mcq-topic-list');
  $section.html(
    '<div class="assessment-title block">' + _lang_switcher('lessons_msg') + '</div>' +
    '<div class="topic-search"><input type="search" class="search" placeholder="Search here"></div>' +
    '<ul class="topic-rows"></ul>'
  );
  var $search = $section.find('input.search');
  _render_topics(chooser, names);
  $search.on('keyup', function () {
    var typed = $search.val().toLowerCase();
    _render_topics(chooser, names.filter(function (name) {
      return name.toLowerCase().indexOf(typed) !== -1;
    }));
  });
  // Typing goes straight to the search, without scrolling the chooser down to it.
  $search[0].focus({ preventScroll: true });
}

function _render_topics(chooser, names) {
  var $rows = chooser.$popup.find('#mcq-topic-list .topic-rows');
  $rows.html('');
  if (names.length === 0) {
    $rows.html('<li class="no-data">No Data</li>');
    return;
  }
  names.slice().sort().forEach(function (name) {
    var pieces = name.split(':');
    var subtitle = pieces.length > 1 && pieces[1] ? '<div class="topic-lesson">' + pieces[1] + '</div>' : '';
    var $row = $$('<li><a class="chooser-row subj-topics"><div class="topic-module">' + pieces[0] + '</div>' + subtitle + '</a></li>');
    $row.find('a').attr('data-subject', name);
    $row.find('a').on('click', function () {
      _choose(chooser, true, function () {
        var list = _topic_questions(chooser.questions, name);
        if (_shuffle_ticked(chooser)) shuffle(list);
        return { questions: list.slice(0, 10), topic: name, kind: null };
      });
    });
    $rows.append($row);
  });
}

function _fill_mock_mode_row(chooser) {
  var $row = $$('<li><a class="button chooser-row mock-exams"></a></li>');
  $row.find('a').text(_lang_switcher('mock_mode_msg') + ' : ' + chooser.user.max + ' MCQs');
  $row.find('a').on('click', function () {
    var label = $row.find('a').text().trim();
    _choose(chooser, true, function () {
      // The visit's own copy of the bank is reordered; the store is not touched.
      var list = shuffle(chooser.questions).slice(0, Number(chooser.user.max));
      return { questions: list, topic: label, kind: 'category' };
    });
  });
  chooser.$popup.find('#mcq-exam-mode-list').html('').append($$('<ul></ul>').append($row));
}

function _fill_category_list(chooser) {
  var names = _category_names(chooser.questions);
  var $section = chooser.$popup.find('#mcq-category-list');
  $section.html('');
  if (names.length === 0) return;
  $section.html('<div class="assessment-title block">' + _lang_switcher('categories_msg') + '</div><ul></ul>');
  names.forEach(function (name) {
    var $row = $$('<li><a class="button chooser-row category-topics">' + name + '</a></li>');
    $row.find('a').on('click', function () {
      // A category test shows no loader.
      _choose(chooser, false, function () {
        return { questions: _questions_where(chooser.questions, 'category', name), topic: name, kind: 'category' };
      });
    });
    $section.find('ul').append($row);
  });
}

function _fill_personal_mock_list(chooser) {
  var $rows = chooser.$popup.find('#mcq-mock-category-list ul');
  _personal_mock_names(chooser.questions).forEach(function (name) {
    var $row = $$('<li><a class="button chooser-row mock-category-topics">' + name + '</a></li>');
    $row.find('a').on('click', function () {
      // Its loader goes after a second too: left up longer it would cover a running countdown.
      _choose(chooser, true, function () {
        return { questions: _questions_where(chooser.questions, 'mock_category', name), topic: name, kind: zelu.mock_mode };
      });
    });
    $rows.append($row);
  });
}

function _shuffle_ticked(chooser) {
  return chooser.$popup.find('#mcq-shuffle').prop('checked') === true;
}

// A mock exam row: the exam is looked up again in the stored record.
function _exam_choice(chooser, kind, exam_id) {
  return userData().then(function (record) {
    var exams = record && record.user ? record.user[kind.list] : null;
    var exam = (Array.isArray(exams) ? exams : []).find(function (candidate) {
      return candidate && String(candidate.id) === exam_id;
    });
    if (!exam) return { questions: [], topic: exam_id, kind: zelu[kind.kind] };
    var list = _exam_questions(chooser.questions, exam);
    if (_shuffle_ticked(chooser)) shuffle(list);
    var teacher = kind.list === 'teacher_exams';
    return {
      questions: list,
      topic: exam.name,
      kind: zelu[kind.kind],
      tutor_id: teacher ? exam.tutor_id : null,
    };
  });
}

// A chooser row was picked: close the chooser, select (with the loader showing, for the kinds
// that have one), label the view and start the run. The loader goes a second after the run has
// started. A selection without questions starts nothing and files nothing.
function _choose(chooser, loader, select) {
  if (chooser.chosen) return;
  chooser.chosen = true;
  app.popup.close(chooser.$popup);
  if (loader) _show_loader();
  Promise.resolve(select()).then(function (choice) {
    if (choice.questions.length === 0) {
      _close();
      _no_questions(chooser.$page, choice.topic);
      return;
    }
    _set_subject_title(chooser, choice.topic);
    var $page = chooser.$page;
    // The marking files a practice test's answers as practice.
    $page.find('#zelu-quiz')[0].toggleAttribute('data-practice', Boolean(choice.practice));
    generateQuiz(choice.questions, $page.find('#zelu-quiz')[0], $page.find('#results')[0], $page.find('#submit')[0],
      chooser.subject, choice.topic, chooser.details, choice.kind, choice.tutor_id || null);
    if (loader) setTimeout(_close, 1000);
  });
}
