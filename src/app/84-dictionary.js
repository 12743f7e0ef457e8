// The class dictionary: every word of the active record with its meaning, grouped by subject.

// The entries grouped by their `subject`, groups in the order each subject first appears and
// entries in list order inside a group. An empty subject is a group of its own.
function _dictionary_groups(dictionary) {
  var groups = new Map();
  dictionary.forEach(function (entry) {
    var subject = entry ? entry.subject : undefined;
    if (!groups.has(subject)) groups.set(subject, { subject: subject, subject_data: [] });
    groups.get(subject).subject_data.push({
      subject: subject,
      word: entry ? entry.word : undefined,
      meaning: entry ? entry.meaning : undefined,
    });
  });
  return Array.from(groups.values());
}

on_page_init('dictionary-page', function (page) {
  var $page = page.$el;
  $page.find('.module-name').text(_lang_switcher('class_dictionary'));
  _show_loader();
  show_adverts();
  userData().then(function (record) {
    var assets_perm = record ? record.assets_perm : undefined;
    if (!_no_content(assets_perm)) return;
    var dictionary = assets_perm.dictionary;
    if (!_no_content(dictionary)) return;
    var groups = _dictionary_groups(dictionary);
    if (dictionary.length === 0) {
      // The loader would cover the alert and hold its button until the loader's own limit.
      _close();
      _alert('There are no words in your dictionary, please go online to have them', 'Dictionary');
      return;
    }
    load_DOM($page.find('#dictionary-template'), groups, $page.find('#dictionary-placeholder'));
    setTimeout(_close, 1000);
  });
});
