// The top scores view: every learner profile of this installation, in the order they were
// created, with the class each was created in. Names are shown as text.

function _top_scores_item(profile) {
  var item = document.createElement('li');
  var link = document.createElement('a');
  link.className = 'item item-content';
  var inner = document.createElement('div');
  inner.className = 'item-inner';
  var title = document.createElement('div');
  title.className = 'item-title';
  title.textContent = profile.name ? String(profile.name) : 'ANONYMOUS';
  var footer = document.createElement('div');
  footer.className = 'item-footer';
  footer.textContent = profile.class == null ? '' : String(profile.class);
  title.appendChild(footer);
  var after = document.createElement('div');
  after.className = 'item-after';
  inner.appendChild(title);
  inner.appendChild(after);
  link.appendChild(inner);
  item.appendChild(link);
  return item;
}

on_page_init('top-scores-page', function (page) {
  var $page = page.$el;
  $page.find('.module-name').text(_lang_switcher('top_scores'));
  _show_loader();
  show_adverts();
  getItem('psuedo_users').then(function (profiles) {
    var items = document.createDocumentFragment();
    (Array.isArray(profiles) ? profiles : []).forEach(function (profile) {
      if (profile) items.appendChild(_top_scores_item(profile));
    });
    var list = $page.find('.top-scores ul')[0];
    list.innerHTML = '';
    list.appendChild(items);
    setTimeout(_close, 1000);
  });
});
