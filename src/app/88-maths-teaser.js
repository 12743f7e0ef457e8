// The maths teaser: one sum at a time in a prompt, each right answer scoring a point and
// possibly raising the level, the first wrong answer or a cancel ending the game, which is then
// added to the game history `games_math_<system>_<key>`.

// Per level: the bound operands are drawn below, and the operators drawn from.
var _teaser_levels = [
  { bound: 10, operators: ['+'] },
  { bound: 25, operators: ['+', '-'] },
  { bound: 50, operators: ['+', '-', '*'] },
  { bound: 99, operators: ['+', '-', '*', '/'] },
];

// The level after a right answer, from the new score. There is no level above 3.
function _teaser_level(score) {
  if (score >= 50) return 3;
  if (score >= 25) return 2;
  if (score >= 10) return 1;
  return 0;
}

// The end of a game as the history keeps it: "h:m:s month/day/year", local time, no leading
// zeros.
function _teaser_time(date) {
  return date.getHours() + ':' + date.getMinutes() + ':' + date.getSeconds() + ' ' +
    (date.getMonth() + 1) + '/' + date.getDate() + '/' + date.getFullYear();
}

// The typed answer as a number: surrounding blanks are ignored and a blank answer is 0; text
// that is not a number gives NaN, which matches nothing.
function _teaser_answer(text) {
  return Number(String(text == null ? '' : text).trim());
}

on_page_init('zelu-games-page', function (page) {
  var $page = page.$el;
  var history_key = null;

  function randNum(bound) {
    return Math.floor(Math.random() * bound);
  }

  function operate(a, operator, b) {
    switch (operator) {
      case '+': return a + b;
      case '-': return a - b;
      case '*': return a * b;
      default: return a / b;
    }
  }

  // Appends the finished game to the history.
  function store_game(score) {
    var now = new Date();
    var entry = { time: _teaser_time(now), score: score, timestamp: now.getTime() };
    return getItem(history_key).then(function (games) {
      var list = Array.isArray(games) ? games : [];
      list.push(entry);
      return setItem(history_key, list);
    });
  }

  function game_init(score, level) {
    var rule = _teaser_levels[level];
    var operator = rule.operators[randNum(rule.operators.length)];
    var a = randNum(rule.bound);
    var b = randNum(rule.bound);
    // A division by zero has no answer a learner could type: draw the divisor again.
    while (operator === '/' && b === 0) b = randNum(rule.bound);
    // Halves go up, towards positive infinity.
    var expected = Math.round(operate(a, operator, b));
    var text = '<div class="text-color-red">Level <b>' + level + '.</b></div>' +
      (level === 3 ? '<div>(Round to the nearest interger)</div>' : '') +
      '<div class="maths-teaser-style">' + a + ' ' + operator + ' ' + b + '</div>';
    var prompt = app.dialog.prompt(text, 'Zelu Brain Teaser', function (typed) {
      if (_teaser_answer(typed) === expected) {
        score += 1;
        _show_loading_text(_lang_switcher('correct_answer', score), 1000);
        // Queued behind the spinner dialog: it opens when that one closes.
        game_init(score, _teaser_level(score));
      } else {
        _show_loading_text(_lang_switcher('wrong_answer'), 1000);
        store_game(score);
      }
    }, function () {
      alertInfo(_lang_switcher('wrong_answer') + ' : ' + score);
      store_game(score);
    });
    // The answer can be typed at once, and Enter presses OK.
    prompt.on('opened', function () {
      prompt.$el.find('.dialog-input').focus();
    });
  }

  _show_loader(1000);
  show_adverts();
  $page.find('.start-teaser').text(_lang_switcher('start_brain_teaser'));
  userData().then(function (record) {
    if (!record) return;
    var user = record.user || {};
    history_key = 'games_math_' + user.system + '_' + user._key;
    $page.find('#start-maths').on('click', function () {
      game_init(0, 0);
    });
  });
});
