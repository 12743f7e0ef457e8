// The answer review: a past test's questions, in bank order, green where they were answered
// right and red otherwise, in the results view's popup.

// The topic heading: the label's first colon-separated piece in capitals, then the second
// piece on a line of its own; anything after a second colon is left out.
function format_module_topic(text) {
  var pieces = String(text).split(':');
  return pieces[0].toUpperCase() + (pieces.length > 1 ? '<br>' + pieces[1] : '');
}

// The review blocks of `questions` as markup, one per question, coloured by the `correct`
// list. Only the questions and their choices show: no ticks, answers or explanations.
// eslint-disable-next-line no-unused-vars -- `wrong` and `category` belong to the described call; the colouring needs only `correct`
function results_dom(questions, user, topic, correct, wrong, category) {
  var right = Array.isArray(correct) ? correct : [];
  return questions.reduce(function (previous, question, position) {
    return previous.then(function (blocks) {
      return Promise.all([_question_element(question, false), _choice_boxes(question, position, true)]).then(function (parts) {
        var verdict = right.indexOf(question.question_id) !== -1 ? 'reviewed-right' : 'reviewed-wrong';
        blocks.push('<div class="question-container ' + verdict + '"><hr>' + parts[0] +
          '<div class="answers">' + parts[1].join('') + '</div></div>');
        return blocks;
      });
    });
  }, Promise.resolve([]));
}

// Opens the review of one score record, with the question bank the results view read, in
// the results view's popup `$popup`. A record without questions to show opens nothing; the
// loader then ends on its own.
function _review_score(record, bank, user, $popup) {
  _show_loader();
  var report = record && record.report;
  var subject_questions = bank && record ? bank[record.subject] : undefined;
  if (!report || !Array.isArray(report.qns) || !Array.isArray(subject_questions) || subject_questions.length === 0) return Promise.resolve(false);
  var reviewed = subject_questions.filter(function (question) {
    return report.qns.indexOf(question.question_id) !== -1;
  });
  return results_dom(reviewed, user, record.topic, report.correct, report.wrong, null).then(function (blocks) {
    $popup.find('#past-qns').html(blocks.join(''));
    $popup.find('.topic').html(format_module_topic(record.topic));
    $popup.find('.time').text(report.time == null ? '' : report.time);
    _popup_open($popup);
    return true;
  });
}
