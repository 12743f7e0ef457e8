// Structural questions: the subjects that have them, and one subject's questions as an
// accordion whose open item shows the answer.

// The record's structural questions by subject, or nothing (after the no-content message)
// when the record, its class content or the questions are missing.
function _structurals_of(record) {
  if (!_no_content(record && record.assets_temp)) return undefined;
  var structurals = record.assets_temp.structurals;
  return _no_content(structurals) ? structurals : undefined;
}

on_page_init('main-structurals-page', function (page) {
  var $page = page.$el;
  $page.find('.module-name').text(_lang_switcher('structurals'));
  _show_loader();
  show_adverts();
  userData().then(function (record) {
    var structurals = _structurals_of(record);
    if (!structurals) return;
    // The shipped content holds an empty list here: no keys, no rows.
    _resource_subject_rows($page.find('#structurals-subject-list ul'), structurals, '/structurals/', 'resource-row');
    setTimeout(_close, 1000);
  });
});

on_page_init('structurals-page', function (page) {
  var $page = page.$el;
  var subject = page.route.params.index;
  _show_loader();
  show_adverts(subject);
  userData().then(function (record) {
    var structurals = _structurals_of(record);
    if (!structurals) return;
    var questions = structurals[subject];
    if (!Array.isArray(questions)) return;
    // A subject the record has no entry for stays empty, and the loader goes at its own limit.
    if (!get_subject_details(subject, record.assets_temp.subjects)) return;
    $page.find('.subject-title').text(subject);
    if (questions.length === 0) _no_content();
    load_DOM($page.find('#structurals-template'), questions, $page.find('#structurals-placeholder'));
    setTimeout(_close, 1000);
  });
});
