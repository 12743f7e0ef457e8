// The partners: the list of partner cards and one partner's full card with its contact links.
// A partner record carries its identifier as `id` or `partner_id` and its name as `name` or
// `partner_name`; both views accept either form.

function _partner_id(partner) {
  return partner.id != null ? partner.id : partner.partner_id;
}

function _partner_name(partner) {
  return partner.name != null ? partner.name : partner.partner_name;
}

// A promise of the card data of every partner, in list order, once every picture is resolved:
// the record's fields with its picture name replaced by the picture's address, the identifier
// and name in their one form, and the first 100 characters of the text for the list card.
function format_partner(partners) {
  return Promise.all(partners.map(function (partner) {
    return get_img(partner.img).then(function (img) {
      var text = partner.text == null ? '' : String(partner.text);
      return {
        id: _partner_id(partner),
        category: partner.category,
        lang: partner.lang,
        img: img,
        name: _partner_name(partner),
        text: text,
        summary: text.slice(0, 100),
        location: partner.location,
        number: partner.number,
        website: partner.website,
      };
    });
  }));
}

// The active record's partner list, or nothing (after the no-content message) when it is
// missing.
function _stored_partners() {
  return userData().then(function (record) {
    var assets_perm = record ? record.assets_perm : undefined;
    if (!_no_content(assets_perm)) return undefined;
    var partners = assets_perm.partners;
    if (!_no_content(partners)) return undefined;
    return partners;
  });
}

on_page_init('partners-page', function (page) {
  var $page = page.$el;
  $page.find('.module-name').text(_lang_switcher('partners_page'));
  _show_loader();
  show_adverts();
  _stored_partners().then(function (partners) {
    if (!partners) return;
    return format_partner(partners).then(function (cards) {
      load_DOM($page.find('#partners-template'), cards, $page.find('#partners-placeholder'));
      setTimeout(_close, 1000);
    });
  });
});

on_page_init('partner-page', function (page) {
  var $page = page.$el;
  var index = String(page.route.params.index);
  _show_loader();
  show_adverts();
  _stored_partners().then(function (partners) {
    if (!partners) return;
    var selected = partners.filter(function (partner) {
      return String(_partner_id(partner)) === index;
    });
    if (selected.length === 0) return;
    $page.find('.partner-name').text(_partner_name(selected[0]));
    return format_partner(selected).then(function (cards) {
      load_DOM($page.find('#partner-template'), cards, $page.find('#partner-placeholder'));
      setTimeout(_close, 1000);
    });
  });
});
