// A test run in the test view: question blocks with shuffled choices and filled placeholders,
// the reporting row, the clock (counting up for a topic test, down from an hour otherwise),
// and the marking step that "Mark Now" or the end of the countdown starts.

// ---- The active record's account, without reading the whole record each time

// The account part of the active record ({_key, user, subjects}), kept per version of
// `userData`: a record may be several megabytes, and a test asks for the account once per
// text that has placeholders.
var _account_cache = { generation: -1, account: null };

function _account_of(record) {
  if (!record) return null;
  return {
    _key: record._key,
    user: record.user || {},
    subjects: record.assets_temp ? record.assets_temp.subjects : undefined,
  };
}

// Reads the active record and keeps its account for this version of `userData`.
function _active_record() {
  var entry = { generation: _store_generation('userData'), account: null };
  var read = userData();
  entry.account = read.then(function (record) {
    // A failed read (undefined) is not kept: the next request reads again.
    if (record === undefined) entry.generation = -1;
    return _account_of(record);
  });
  _account_cache = entry;
  return read;
}

// A promise of the active record's account, or null without an active record.
function _active_account() {
  if (_account_cache.generation !== _store_generation('userData')) _active_record();
  return _account_cache.account;
}

// ---- Placeholders

// Each placeholder, the account field that fills it, and whether one of the field's
// comma-separated values is drawn at random.
var _placeholders = [
  ['_name_', 'pub_name', true],
  ['_country_', 'country_name', false],
  ['_region_', 'pub_region', true],
  ['_shop_', 'pub_shop', true],
  ['_city_', 'pub_city', false],
  ['_town_', 'pub_town', true],
  ['_currency_', 'currency', false],
];

// One of the comma-separated values of `text`, drawn at random; an empty value as it is.
function randomStr(text) {
  if (!text) return text;
  var values = String(text).split(',');
  return values[Math.floor(Math.random() * values.length)];
}

// The text with its placeholders filled from the active record's account, each kind drawn
// once for the whole text. A placeholder whose field is empty stays as it is.
function customiseData(text) {
  if (typeof text !== 'string' || text.indexOf('_') === -1) return Promise.resolve(text);
  return _active_account().then(function (account) {
    var user = account ? account.user : {};
    return _placeholders.reduce(function (filled, placeholder) {
      if (filled.indexOf(placeholder[0]) === -1) return filled;
      var value = placeholder[2] ? randomStr(user[placeholder[1]]) : user[placeholder[1]];
      if (value === undefined || value === null || value === '') return filled;
      return filled.split(placeholder[0]).join(String(value));
    }, text);
  });
}

// ---- The clock

// The clock of the running test: hours, minutes, seconds, whether it counts up, how many
// times it has ticked, its timer and the element that shows it.
var _test_clock = null;

function _start_clock(counter, up, hours, minutes, seconds, step) {
  _stop_clock();
  var clock = { counter: counter, up: up, h: hours, m: minutes, s: seconds, ticks: 0, timer: null };
  clock.timer = setInterval(function () {
    clock.ticks += 1;
    step(clock);
  }, 1000);
  _test_clock = clock;
  return clock.timer;
}

// Counts up from 0 : 0 : 0; the seconds run up to 60 before the minute turns.
function _count_up(counter) {
  return _start_clock(counter, true, 0, 0, 0, function (clock) {
    clock.s += 1;
    if (clock.s > 60) {
      clock.m += 1;
      clock.s = 0;
    }
    if (clock.m > 60) {
      clock.m = 0;
      clock.h += 1;
    }
    _show_clock(clock);
  });
}

// Counts down from the given time, the seconds starting again at 60 each minute; at
// 0 : 0 : 0 it runs `at_zero` (the marking step).
function _count_down(hours, minutes, seconds, counter, at_zero) {
  return _start_clock(counter, false, hours, minutes, seconds, function (clock) {
    clock.s -= 1;
    if (clock.s < 0) {
      clock.s = 60;
      clock.m -= 1;
    }
    if (clock.m < 0) {
      clock.m = 60;
      clock.h -= 1;
    }
    _show_clock(clock);
    if (clock.h === 0 && clock.m === 0 && clock.s === 0) {
      at_zero();
      _show_clock(clock);
    }
  });
}

function _show_clock(clock) {
  if (!clock.counter) return;
  clock.counter.innerHTML =
    '<span class="clock-hours"> ' + clock.h + ' </span> : <span class="clock-minutes"> ' + clock.m +
    ' </span> : <span class="clock-seconds"> ' + clock.s + '</span>';
}

// Stops the running clock (harmless when it is stopped already).
function _stop_clock() {
  if (_test_clock) clearInterval(_test_clock.timer);
}

// Stops the clock and leaves its last text on screen as plain text.
function _freeze_clock() {
  _stop_clock();
  if (_test_clock && _test_clock.counter) _test_clock.counter.replaceChildren(_test_clock.counter.textContent);
}

// The time taken as the score record keeps it: the count-up clock's text as shown, or the
// countdown's text turned into time used. Before the first tick the time taken is zero.
function _time_taken() {
  var clock = _test_clock;
  if (!clock || clock.ticks === 0) return clock && !clock.up ? '0 : 0 : 0' : '0  :  0  :  0';
  var shown = clock.counter.textContent.trim();
  return clock.up ? shown : correct_category_time(shown);
}

// ---- Question blocks

function _has_explanation(explanation) {
  return Boolean(explanation) && explanation.indexOf('<p><br></p>') === -1;
}

// The three reporting links of a question: the messaging service, the report mailbox and SMS
// to the subject's administrator. Everything taken from content is URL-encoded.
function _report_links(question, user, tutor) {
  var settings = (window.zeluHost && zeluHost.settings) || {};
  var contact = tutor && tutor.admin_contact ? String(tutor.admin_contact) : '';
  var phone = (user.zip || '') + _without_trunk_digit(contact);
  var messaging = String(settings.messaging_base || '').replace(/\/+$/, '');
  return {
    whatsapp: messaging + '/send?phone=' + encodeURIComponent(phone) +
      '&text=' + encodeURIComponent('"question:' + question.question_id + ' ' + question.question + '"'),
    mail: 'mailto:' + (settings.report_mail || '') +
      '?Subject=' + encodeURIComponent('"subject:' + question.question_id + ' ' + question.question + '"'),
    sms: 'sms:' + contact + '?body=' + encodeURIComponent('"subject:' + question.question_id + '"'),
  };
}

// A national number may carry the trunk digit "0", which the international form leaves out;
// any other first digit is part of the number.
function _without_trunk_digit(number) {
  return number.charAt(0) === '0' ? number.slice(1) : number;
}

function _reporter_row(question, user, tutor) {
  var links = _report_links(question, user, tutor);
  var link = function (address, icon) {
    return '<a class="link external" target="_blank" href="' + _escape_html(address) + '">' +
      '<img src="img/assets/' + icon + '" alt="" width="28" height="28"></a>';
  };
  return '<div class="question-reporter"><b>' + _lang_switcher('an_issue') + '</b>' +
    link(links.whatsapp, 'issue-whatsapp.svg') + link(links.mail, 'issue-gmail.svg') + link(links.sms, 'issue-sms.svg') +
    '</div>';
}

function _picture(src) {
  return '<img class="img question-picture" src="' + _escape_html(src == null ? '' : src) + '" alt="">';
}

// The choice boxes of a question in shuffled order, each with a radio button of group
// "question<position>"; `disabled` for the review. Resolves to their markup.
function _choice_boxes(question, position, disabled) {
  var letters = ['a', 'b', 'c', 'd'].filter(function (letter) {
    return question.answers && question.answers[letter] !== null && question.answers[letter] !== undefined;
  });
  return Promise.all(letters.map(function (letter) {
    return customiseData(question.answers[letter]).then(function (text) {
      return '<label class="mcq-choices"><input type="radio" name="question' + position + '" value="' + letter + '"' +
        (disabled ? ' disabled' : '') + '><span class="choice-text">' + text + '</span></label>';
    });
  })).then(shuffle);
}

// The question element: the text with placeholders filled and the picture, before or after.
function _question_element(question, picture_first) {
  return Promise.all([customiseData(question.question), question.img ? get_img(question.img) : null])
    .then(function (parts) {
      var picture = question.img ? _picture(parts[1]) : '';
      return '<div class="question center-block" data-lang="' + _escape_html(question.lang || '') + '">' +
        (picture_first ? picture + parts[0] : parts[0] + picture) + '</div>';
    });
}

function _answer_box(question) {
  var answer = question.answers ? question.answers.a : '';
  var explained = _has_explanation(question.explanation) ? customiseData(question.explanation) : Promise.resolve(null);
  return explained.then(function (explanation) {
    return '<div class="answer-display"><label class="answer-label">' + _lang_switcher('ans') +
      '</label>: ' + answer + (explanation === null ? '' : '<hr>' + explanation) + '</div>';
  });
}

function _question_block(question, position, user, tutor, picture_first) {
  return Promise.all([
    _question_element(question, picture_first),
    _choice_boxes(question, position, false),
    _answer_box(question),
  ]).then(function (parts) {
    return '<div class="question-container">' +
      '<i class="icon f7-icons mcq-speak">volume_low_fill</i>' +
      _reporter_row(question, user, tutor) + '<hr>' + parts[0] +
      '<div class="answers">' + parts[1].join('') + parts[2] + '</div>' +
      '</div>';
  });
}

// Builds every block of the test behind the loading dialog, puts them in at once, then shows
// "Mark Now" and the clock. Resolves once the blocks are in.
function show_questions(questions, quizContainer, user, tutor, category) {
  _show_loading_text(_lang_switcher('loading_text'), false);
  var picture_first = category != null && Boolean(questions.length && questions[0].img);
  var blocks = [];
  var built = questions.reduce(function (previous, question, position) {
    return previous.then(function () {
      return _question_block(question, position, user || {}, tutor, picture_first).then(function (block) {
        blocks.push(block);
      });
    });
  }, Promise.resolve());
  return built.then(function () {
    quizContainer.innerHTML = blocks.join('');
    $$(quizContainer).find('.mcq-speak').on('click', function () {
      var spoken = $$(this).parents('.question-container').find('.question')[0];
      read(spoken.textContent.trim(), spoken.getAttribute('data-lang'));
    });
    var $page = $$(quizContainer).parents('.page');
    $page.find('#submit').show();
    $page.find('#counter').addClass('running');
    close_dialog();
  });
}

// ---- The run

// Starts a test: the clock first, then the blocks; leaving the view stops the clock.
function generateQuiz(questions, quizContainer, resultsContainer, submitButton, subject, topic, tutor, category = null, tutor_id = null) {
  var $page = $$(quizContainer).parents('.page');
  var counter = $page.find('#counter')[0];
  var run = { marked: false };
  // The marking files the test under these.
  quizContainer.setAttribute('data-subject', subject);
  quizContainer.setAttribute('data-topic', topic);
  var submit = function () {
    if (run.marked) return;
    run.marked = true;
    submit_quiz(questions, quizContainer, resultsContainer, submitButton, run.account, category, tutor_id);
  };
  return _active_account().then(function (account) {
    run.account = account || { user: {} };
    if (category == null) _count_up(counter);
    else _count_down(0, 60, 0, counter, submit);
    $page.once('page:beforeremove', function () {
      _stop_clock();
      _show_loader(500);
    });
    $$(submitButton).on('click', submit);
    return show_questions(questions, quizContainer, run.account.user, tutor, category);
  });
}

// Marks the test, then swaps "Mark Now" for the way to the statistics.
function submit_quiz(questions, quizContainer, resultsContainer, submitButton, account, category, tutor_id) {
  showResults(questions, quizContainer, resultsContainer, account._key, account.user, category, tutor_id);
  $$(submitButton).hide();
  $$(submitButton).parents('.bottom-btn').append(
    '<hr><a href="/statistics/" class="button button-fill button-large color-green see-stats">' +
      _lang_switcher('see_stats') + '</a>'
  );
}
