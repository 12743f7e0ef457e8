// The career guidance view: a picker of the class's professions; choosing one shows what it
// is, the subjects it needs and where it can be studied.

// An address the desktop can open for a contact: kept when it already names its scheme, a
// mail address for text with an "@", otherwise a telephone number without its blanks.
function _contact_address(contact) {
  var text = String(contact).trim();
  if (/^(tel:|mailto:|https?:\/\/)/i.test(text)) return text;
  if (text.indexOf('@') >= 0) return 'mailto:' + text;
  return 'tel:' + text.replace(/[\s().-]/g, '');
}

// One box per institution entry, in order. An entry given as plain text is shown as the
// institution's name alone.
function _display_institutions(institutions) {
  return (Array.isArray(institutions) ? institutions : []).map(function (entry) {
    var box = '<div class="institution" style="background: var(--zelu-institution); padding: 5px; margin-bottom: 5px;">';
    if (entry === null || typeof entry !== 'object') return box + '<b>' + (entry == null ? '' : entry) + '</b></div>';
    var contacts = entry.contacts == null ? '' : String(entry.contacts);
    if (contacts.trim() !== '') {
      box += '<a class="link external institution-contact" href="' + _escape_html(_contact_address(contacts.split(';')[0])) + '">' +
        '<i class="icon f7-icons" style="font-size: 20px;">phone_round_fill</i></a>';
    }
    return box + '<b>' + entry.name + '</b>, ' + entry.town + '.<hr>' +
      '<i>' + _lang_switcher('profession_other_programmes') + '</i><b>' + entry.programmes + '</b></div>';
  }).join('');
}

// Shows the profession whose name is the input's value; a value no profession has leaves the
// block as it was.
function showData(input, professions) {
  var $block = $$(input).parents('.page').find('#profession-description');
  professions.forEach(function (profession) {
    if (!profession || profession.name !== input.value) return;
    $block.html(
      '<b>' + _lang_switcher('profession_name') + '</b> ' + profession.name + '<hr>' +
      '<b>' + _lang_switcher('profession_subjects') + '</b> ' + profession.subjects + '<hr>' +
      '<b>' + _lang_switcher('profession_description') + '</b> ' + profession.description + '<hr>' +
      '<b>' + _lang_switcher('profession_institutions') + '</b><br>' + _display_institutions(profession.institutions)
    );
  });
}

on_page_init('career-page', function (page) {
  var $page = page.$el;
  $page.find('.module-name').text(_lang_switcher('career_orientation'));
  _show_loader();
  show_adverts();
  // The way back home on missing content is refused while the view is still sliding in.
  var in_place = new Promise(function (resolve) {
    $page.once('page:afterin', resolve);
  });
  userData().then(function (record) {
    var assets_perm = record ? record.assets_perm : undefined;
    if (assets_perm === undefined || assets_perm === null) {
      return in_place.then(function () {
        _check_assets(assets_perm);
      });
    }
    _check_assets(assets_perm);
    var professions = Array.isArray(record.assets_perm.professions) ? record.assets_perm.professions : [];
    var input = $page.find('.input-career')[0];
    $$(input).on('change', function () {
      showData(input, professions);
    });
    var picker = app.picker.create({
      inputEl: input,
      rotateEffect: true,
      cols: [{
        textAlign: 'center',
        values: professions.map(function (profession) { return profession ? profession.name : ''; }),
      }],
    });
    $page.once('page:beforeremove', function () {
      picker.destroy();
    });
    setTimeout(_close, 1000);
  });
});
