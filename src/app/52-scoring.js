// Marking a test: colours and answers on the blocks, the verdict popup with its gauge and
// sound, and the filing of the score record (score list, test counter, profile entry, mock
// score lists), followed by the uploads.

// The grade rows, best first: the lowest percentage of the grade, its letter, its colour (a
// variable of the style sheet), and the localisation keys of its heading and message.
var _grades = [
  { from: 90, grade: 'A', colour: '--zelu-green', heading_tone: 'good', heading: 'feedback_excellent', message: 'feedback_excellent_msg' },
  { from: 70, grade: 'B', colour: '--zelu-green', heading_tone: 'good', heading: 'feedback_great', message: 'feedback_great_msg' },
  { from: 50, grade: 'C', colour: '--zelu-blue', heading_tone: '', heading: 'feedback_good', message: 'feedback_good_msg' },
  { from: 30, grade: 'D', colour: '--zelu-red', heading_tone: 'bad', heading: 'feedback_not_good_enough', message: 'feedback_not_good_msg' },
  { from: -Infinity, grade: 'F', colour: '--zelu-red', heading_tone: 'bad', heading: 'feedback_not_good', message: 'feedback_not_good_msg' },
];

// The grade row of an unrounded percentage.
function _grade_of(percentage) {
  return _grades.find(function (row) {
    return percentage >= row.from;
  });
}

// 100 x correct / total as text with exactly two decimals, an exact half rounded up
// (1 of 32 gives "3.13"). Worked out in whole hundredths, so no binary fraction can tip it.
function _percentage_text(correct, total) {
  var hundredths = Math.floor((20000 * correct + total) / (2 * total));
  var cents = hundredths % 100;
  return Math.floor(hundredths / 100) + '.' + (cents < 10 ? '0' : '') + cents;
}

// A countdown's text ("h : m : s") turned into the time used: 59 - m minutes, 60 - s seconds.
function correct_category_time(text) {
  var pieces = String(text).split(':').map(function (piece) {
    return parseInt(piece, 10);
  });
  return pieces[0] + ' : ' + (59 - pieces[1]) + ' : ' + (60 - pieces[2]);
}

// Raises the class's test counter by one.
function _quiz_count(_key) {
  var key = 'uquiz_count_' + _key;
  return getItem(key).then(function (count) {
    return setItem(key, typeof count === 'number' ? count + 1 : 1);
  });
}

// Appends the record to the class's score list, then starts the score upload.
function _uscore_status(_key, user, score) {
  var key = 'uscore_status_' + _key;
  return getItem(key).then(function (list) {
    return setItem(key, Array.isArray(list) ? list.concat([score]) : [score]);
  }).then(function () {
    sync_scores();
  });
}

var _mock_score_keys = { 'school-mock': 'u_school_mock_', 'country-mock': 'u_country_mock_', 'teacher-mock': 'u_teacher_mock_' };

// Files a mock exam's record in the list of its kind, at most one per subject and topic, and
// starts the mock-score upload when it was filed.
function _u_mock_status(_key, user, score, category) {
  var key = _mock_score_keys[category] + _key;
  return getItem(key).then(function (list) {
    if (!Array.isArray(list)) return setItem(key, [score]);
    var taken = list.some(function (record) {
      return record && record.subject === score.subject && record.topic === score.topic;
    });
    return taken ? false : setItem(key, list.concat([score]));
  }).then(function (filed) {
    if (filed !== false) sync_mock_scores(category);
  });
}

// A promise of the chosen learner profile as the profile list holds it; nothing when no
// profile is chosen or the chosen one is no longer in the list.
function _chosen_profile() {
  return Promise.all([getItem('psuedo_user'), getItem('psuedo_users')]).then(function (values) {
    var chosen = values[0];
    return chosen && Array.isArray(values[1]) ? values[1].find(function (candidate) {
      return candidate && String(candidate.id) === String(chosen.id);
    }) : undefined;
  });
}

// Appends the profile score entry of the record, under the chosen learner profile's name or
// "Anonymous".
function add_psuedo_score(score) {
  return _chosen_profile().then(function (profile) {
    var entry = {
      name: profile ? profile.name : 'Anonymous',
      score: {
        percentage: score.report.percentage,
        subject: score.subject,
        topic: score.topic,
        date: score._date,
        class: score.report.class,
        id: score._numerical_order,
        score: score,
      },
    };
    return getItem('psuedo').then(function (list) {
      return setItem('psuedo', Array.isArray(list) ? list.concat([entry]) : [entry]);
    });
  });
}

// The verdict popup of the test view (`$popup`, by default the current view's): heading and
// message of the grade, the gauge, the sound (the good one only above 50.00). Returns the
// two-decimal percentage text.
function percentage_display(correct, total, $popup = $$('.page-current .popup-zelu-results')) {
  var text = _percentage_text(correct, total);
  var row = _grade_of(correct / total * 100);
  $popup.find('.result-verdict').html(
    '<div class="verdict-heading' + (row.heading_tone ? ' tone-' + row.heading_tone : '') + '">' + _lang_switcher(row.heading) + '</div>' +
    '<div class="verdict-message">' + _lang_switcher(row.message) + '</div>'
  );
  var sound = document.getElementById(parseFloat(text) > 50 ? 'verdict-good' : 'verdict-bad');
  if (sound) {
    var playing = sound.play();
    if (playing) playing.catch(function (error) {
      console.warn('the verdict sound did not play:', error);
    });
  }
  // The gauge draws with colour values, not with the style sheet's variables.
  var colour = getComputedStyle(document.documentElement).getPropertyValue(row.colour).trim();
  var $gauge = $popup.find('.gauge');
  $gauge.html('');
  if ($gauge[0]) delete $gauge[0].f7Gauge;
  app.gauge.create({
    el: $gauge[0],
    type: 'circle',
    value: parseFloat(text) / 100,
    size: 250,
    borderColor: colour,
    borderWidth: 20,
    valueText: row.grade,
    valueFontSize: 41,
    valueTextColor: colour,
    labelText: text + ' %',
  });
  _popup_open($popup);
  return text;
}

// Marks the test: answers shown, counter raised, clock stopped, blocks coloured, verdict shown,
// then the record filed. The verdict goes in before the blocks change: it reads the grade's
// colour from the computed style, which costs nothing while the page is as it was drawn, and a
// style recalculation of every block of the marked page once they have changed.
function showResults(questions, quizContainer, resultsContainer, _key, user, category, tutor_id) {
  var $blocks = $$(quizContainer).find('.question-container');
  _quiz_count(_key);
  _freeze_clock();
  var correct = [];
  var wrong = [];
  var asked = [];
  var verdicts = questions.map(function (question, position) {
    var block = $blocks[position];
    var ticked = block ? block.querySelector('.answers input[name="question' + position + '"]:checked') : null;
    var answer = ticked ? ticked.value : undefined;
    if (answer === 'a') {
      correct.push(question.question_id);
    } else {
      wrong.push({ qn_id: question.question_id, u_ans: answer });
    }
    asked.push(question.question_id);
    return answer === 'a' ? 'answered-right' : 'answered-wrong';
  });
  var $verdict = $$(quizContainer).parents('.page').find('.popup-zelu-results');
  var percentage = percentage_display(correct.length, questions.length, $verdict);
  // One class for the whole test: the page is laid out once, not once per block.
  $$(quizContainer).addClass('marked');
  verdicts.forEach(function (verdict, position) {
    if ($blocks[position]) $blocks[position].classList.add(verdict);
  });
  var time = _time_taken();
  var marked_at = new Date();
  var list_key = 'uscore_status_' + _key;
  var practice = quizContainer.hasAttribute('data-practice');
  var filed = getItem(list_key).then(function (list) {
    var order = Array.isArray(list) ? list.length + 1 : 1;
    var score = {
      _numerical_order: order,
      _date: marked_at.getTime(),
      subject: quizContainer.getAttribute('data-subject'),
      topic: quizContainer.getAttribute('data-topic'),
      report: {
        correct: correct,
        class: user ? user.class : undefined,
        wrong: wrong,
        percentage: percentage,
        date: marked_at,
        time: time,
        _numerical_order: order,
        qns: asked,
      },
    };
    if (category === zelu.teacher_mock) score.tutor_id = tutor_id;
    add_psuedo_score(score);
    _practice_after_marking(_key, score, practice);
    if (_mock_score_keys[category]) _u_mock_status(_key, user, score, category);
    return _uscore_status(_key, user, score);
  });
  $verdict.find('#psuedo-btn').once('click', function () {
    if (_mock_score_keys[category]) mainView.router.back(mainView.router.history[0], { force: true });
  });
  return filed;
}
