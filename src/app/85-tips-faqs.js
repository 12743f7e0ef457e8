// The learning tips and the frequently asked questions of the active record, each as an
// accordion list (one item open at a time), every entry in stored order.

on_page_init('tips-page', function (page) {
  var $page = page.$el;
  _show_loader();
  show_adverts();
  $page.find('.module-name').text(_lang_switcher('learning_tips'));
  userData().then(function (record) {
    if (!record) return;
    if (!_no_content(record.assets_perm)) return;
    var tips = record.assets_perm.tips;
    if (!_no_content(tips)) return;
    // Each tip is headed with its stored id, so gaps in the ids stay visible.
    load_DOM($page.find('#tips-template'), tips, $page.find('#tips-placeholder'));
    $page.find('.tip').text(_lang_switcher('learning_tip'));
    setTimeout(_close, 1000);
  });
});

on_page_init('faqs-page', function (page) {
  var $page = page.$el;
  userData().then(function (record) {
    _show_loader();
    show_adverts();
    var assets_perm = record ? record.assets_perm : undefined;
    if (!_no_content(assets_perm)) return;
    var faqs = assets_perm.faqs;
    if (!_no_content(faqs)) return;
    var template = Template7.compile($page.find('#faqs-template').html());
    $page.find('#faqs-placeholder').append(template({ faqs: faqs }));
    setTimeout(_close, 1000);
  });
});
