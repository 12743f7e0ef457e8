// Start-up and the home view: the start-up sequence, the icon grid's labels, the navbar's user
// label, the adverts strips every view carries, the contacts menu, the notices sheet and the
// home view's pull-to-refresh.

// The tiles whose label depends on what the active record holds: collection, label, key, and
// how many characters of the text are shown. A collection with a `length` of 0 (or missing)
// hides its tile; the mcqs, notes and videos maps have no `length`, so their tiles stay.
var _home_content_tiles = [
  ['essays', '.home-essay', 'home_essay'],
  ['notes', '.home-notes', 'home_notes'],
  ['mcqs', '.home-mcqs', 'home_mcqs'],
  ['videos', '.home-video', 'home_video'],
  ['structurals', '.home-structurals', 'home_structurals', 12],
];

// Every home label with its key, set whatever the record holds (`home_results` has no text
// in the table, so the template's "RESULTS" stays).
var _home_labels = [
  ['.home-dictionary', 'home_dictionary'],
  ['.home-learning-tips', 'learning_tips', 12],
  ['.home-careers', 'home_careers'],
  ['.home-top-scores', 'home_top_scores'],
  ['.home-notes', 'home_notes'],
  ['.home-mcqs', 'home_mcqs'],
  ['.home-structurals', 'home_structurals', 12],
  ['.home-video', 'home_video'],
  ['.home-statistics', 'home_statistics'],
  ['.home-results', 'home_results'],
  ['.home-faqs', 'home_faqs'],
  ['.home-partners', 'home_partners'],
  ['.home-games', 'home_games', 12],
  ['.home-settings', 'home_settings'],
  ['.home-news', 'home_news'],
];

// Sets the elements' text to a key's text, cut to `length` characters when given. A key with
// no text leaves the elements as they are.
function _set_label(selector, key, length) {
  var text = _lang_switcher(key);
  if (text === undefined) return;
  $$(selector).text(length ? text.slice(0, length) : text);
}

// Plays the start sound once; a web view that refuses to play it is left alone.
function _play_start_sound() {
  var sound = document.getElementById('start-sound');
  if (!sound || typeof sound.play !== 'function') return;
  var playing = sound.play();
  if (playing && typeof playing.catch === 'function') playing.catch(function () {});
}

// The start-up sequence, run once when the application logic has been read.
function init() {
  _play_start_sound();
  // The snapshot's class list already holds the active record's saved copy.
  var snapshot_loaded = zelu.status_ === 'test' && typeof students !== 'undefined';
  if (snapshot_loaded) create_all_users(students);
  // The read only lines the rest up behind the snapshot's writes.
  return userData().then(function () {
    check_status();
    _translate_home_page();
    return userData();
  }).then(function (record) {
    if (!record) {
      // No store: the labels are all the home view shows, and nothing stays covered.
      _close();
      return;
    }
    if (!_check_assets(record.assets_temp)) return;
    showContacts();
    noticeSheet(record.assets_temp);
    show_adverts();
    _load_user();
    if (!snapshot_loaded) backup_user_data();
    setTimeout(_close, 500);
  });
}

function _translate_home_page() {
  return userData().then(function (record) {
    var assets = record && record.assets_temp;
    if (assets) {
      _home_content_tiles.forEach(function (tile) {
        var collection = assets[tile[0]] || [];
        if (collection.length !== 0) _set_label(tile[1], tile[2], tile[3]);
        else $$(tile[1]).parent().parent().hide();
      });
    }
    _home_labels.forEach(function (label) {
      _set_label(label[0], label[1], label[2]);
    });
  });
}

// The navbar label: "<school> : <name>" when a school name is stored, otherwise
// "Zelu Zozarez: <name>".
function _load_user() {
  return Promise.all([userData(), getItem('school')]).then(function (values) {
    var record = values[0];
    var school = values[1];
    if (!record) return;
    var name = record.user && record.user.name ? record.user.name : '';
    var label = school && name ? school + ' : ' + name : 'Zelu Zozarez: ' + name;
    $$('.username-menu').text(label);
  });
}

// The subject ids an advert is meant for, from its JSON text; nothing when it cannot be read.
function _advert_subject_ids(advert) {
  try {
    var ids = JSON.parse(advert.subject);
    return Array.isArray(ids) ? ids.map(String) : [];
  } catch (error) {
    return [];
  }
}

function _advert_slide(advert) {
  var link = _escape_html(advert.link == null ? '' : advert.link);
  if (advert.text) {
    return '<div class="swiper-slide slide-text"><a class="link external" href="' + link + '">' +
      String(advert.text).slice(0, 100) + '</a></div>';
  }
  return '<div class="swiper-slide slide-img"><a class="link external" href="' + link + '">' +
    '<img src="' + _escape_html(advert.img == null ? '' : advert.img) + '" alt=""></a></div>';
}

// Fills every adverts strip in the document with the active record's adverts; with a subject
// name, only the adverts for that subject (nothing changes when the subject has no id).
function show_adverts(subject = null) {
  return userData().then(function (record) {
    if (!record) return;
    var assets = record.assets_temp || {};
    var adverts = Array.isArray(assets.adverts) ? assets.adverts : [];
    if (subject) {
      var subjects = Array.isArray(assets.subjects) ? assets.subjects : [];
      var entry = subjects.find(function (candidate) {
        return candidate && candidate.name === subject;
      });
      if (!entry || !entry.id) return;
      adverts = adverts.filter(function (advert) {
        return advert && advert.subject && _advert_subject_ids(advert).indexOf(String(entry.id)) >= 0;
      });
    }
    var slides = adverts.filter(Boolean).map(_advert_slide).join('');
    $$('.swiper-container .swiper-wrapper').html(slides);
    _swiper_container();
  });
}

// Starts a swiper on every `.swiper-container` in the document (one slide a time in the
// 400-pixel window).
function _swiper_container() {
  $$('.swiper-container').each(function (index, el) {
    if (el.swiper) el.swiper.destroy(true, true);
    app.swiper.create(el, {
      autoplay: { delay: 3000 },
      speed: 400,
      spaceBetween: 10,
      loop: true,
      pagination: { el: '.swiper-pagination' },
      breakpoints: {
        320: { slidesPerView: 1 },
        480: { slidesPerView: 1 },
        640: { slidesPerView: 2 },
        1300: { slidesPerView: 3 },
        2000: { slidesPerView: 5 },
      },
    });
  });
}

// Opens the notices sheet with the record's notices, when it has any.
function noticeSheet(assets_temp) {
  var notices = assets_temp && Array.isArray(assets_temp.notices) ? assets_temp.notices : [];
  if (notices.length === 0) return undefined;
  return _sheet('.notice-sheet', notices);
}

// The contacts menu: the profile button, the messaging link, the mail link and the telephone
// link, built from the installation's settings and the active record's number.
function showContacts() {
  return userData().then(function (record) {
    if (!record) return;
    var user = record.user || {};
    var number = String(user.zip || '') + String(user.contact || '');
    var settings = (window.zeluHost && zeluHost.settings) || {};
    var messaging = String(settings.messaging_base || '').replace(/\/+$/, '') + '/send?phone=' +
      encodeURIComponent(number) + '&text=I%20love%20Zelu%20Zozarez';
    var mail = 'mailto:' + String(settings.contact_mail || '');
    var buttons =
      '<a id="add-psuedo-user" class="fab-label-button link zelu-contact-icons zelu-profile-button">' +
        '<i class="icon f7-icons zelu-add-contact">person</i></a>' +
      '<a class="fab-label-button link zelu-contact-icons external zelu-messaging-link" href="' + _escape_html(messaging) + '">' +
        '<img src="./img/assets/whatsapp.svg" alt="Chat"></a>' +
      '<a class="fab-label-button link zelu-contact-icons external zelu-mail-link" href="' + _escape_html(mail) + '">' +
        '<img src="./img/assets/issue-gmail.svg" alt="Mail"></a>' +
      '<a class="fab-label-button link zelu-contact-icons external zelu-phone-link" href="' + _escape_html('tel:' + number) + '">' +
        '<i class="icon f7-icons zelu-phone-icon">phone_fill</i></a>';
    // Every copy of the home view has its menu: a plain id lookup would find only the first.
    var $menus = $$('.fab-buttons#zelu-contacts');
    $menus.html(buttons);
    $menus.find('.zelu-profile-button').on('click', _open_profile_chooser);
  });
}

// The home view's own handler: runs only when its markup is loaded again as a routed page.
function _home_page_init() {
  _translate_home_page();
  _close();
  return userData().then(function (record) {
    if (!record) return;
    if (!_check_assets(record.assets_temp)) return;
    showContacts();
    show_adverts();
    _load_user();
    // The content check showed the loader; it goes once the view is filled, as at start.
    setTimeout(_close, 500);
  });
}

on_page_init('index-page', _home_page_init);

// Pull-to-refresh on the home view: offline, the alert and the indicator goes back at once;
// online, the toast, the status check, and the indicator goes back after three seconds.
// Framework7 hands the indicator's reset over as the event's detail.
function _home_pull_to_refresh(event) {
  var done = event.detail;
  if (!_network_status(true)) {
    done();
    return;
  }
  onOnline();
  setTimeout(done, 3000);
}
