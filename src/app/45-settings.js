// The settings view (the active class record's account, and the switch to another class
// record for the rest of the run) and learner profiles (named pupils chosen from the home
// view's contacts menu). Names a learner types are always shown as text.

var _profile_list_key = 'psuedo_users';

on_page_init('settings-page', function (page) {
  var $page = $$(page.el);
  $page.find('.module-name').text(_lang_switcher('settings_page'));
  $page.find('.current-user').text(_lang_switcher('current_user'));
  _show_loader();
  show_adverts();
  return Promise.all([userData(), getItem('users')]).then(function (values) {
    var record = values[0];
    var users = values[1];
    if (record) {
      var user = record.user || {};
      $$('.zelu-toolbar-text').text('Made in ' + user.country_name + ' © ' + new Date().getFullYear());
      _display_zelu_users_fab(users, $page.find('#zelu-users-fab'));
      _display_user_in_settings(user);
    }
    setTimeout(_close, 500);
  });
});

// One button per class record in the settings menu `dom`, in class-list order; a click asks
// for confirmation and then switches to that record.
function _display_zelu_users_fab(users, dom) {
  if (!Array.isArray(users) || users.length === 0) return;
  var buttons = users.filter(function (entry) {
    return entry && entry._key;
  }).map(function (entry) {
    var name = entry.user && entry.user.name ? entry.user.name : 'User ' + entry._key;
    var key = _escape_html(entry._key);
    return '<a class="fab-label-button link zelu-contact-icons" data-key="' + key + '">' +
      '<span class="fab-label">' + _escape_html(name) + '</span>' +
      '<i class="icon f7-icons zelu-add-contact" data-key="' + key + '">person</i></a>';
  });
  var $menu = $$(dom);
  $menu.html(buttons.join(''));
  $menu.find('.fab-label-button').on('click', function () {
    var key = this.getAttribute('data-key');
    app.dialog.confirm(_lang_switcher('switch_user_msg'), _lang_switcher('switch_user'), function () {
      _show_loader(1000);
      _switch_users(key);
    });
  });
}

// Makes the class list's entry with this `_key` the active class record for the rest of the
// run. The record being left is not copied back.
function _switch_users(key) {
  return getItem('users').then(function (users) {
    if (!Array.isArray(users)) return undefined;
    var entry = users.find(function (candidate) {
      return candidate && candidate._key === key;
    });
    if (!entry) return undefined;
    var stored = setItem('userData', entry);
    _display_user_in_settings(entry.user || {});
    return stored.then(function (value) {
      if (value) _load_user();
      return value;
    });
  });
}

function _account_line(key, value) {
  return '<div class="account-line">' + _escape_html(_lang_switcher(key)) + '<b>' +
    _escape_html(value == null ? '' : value) + '</b></div>';
}

// The account block: who the active record's learner account is.
function _display_user_in_settings(user) {
  var school = Array.isArray(user.school) && user.school[0] ? user.school[0] : {};
  var contact = user.contact == null ? '' : String(user.contact);
  var phone = 'tel:' + String(user.zip || '') + contact;
  var lines = ['<div class="account-title">' + _escape_html(_lang_switcher('user_details')) + '</div>'];
  if (user.name) lines.push(_account_line('user_name', user.name));
  lines.push(_account_line('user_gender', user.gender_public));
  lines.push(_account_line('user_class', user.class_public));
  if (school.school_name) lines.push(_account_line('user_school', school.school_name));
  lines.push(_account_line('user_educational_system', user.system_public));
  lines.push('<hr>');
  lines.push('<div class="account-line">' + _escape_html(_lang_switcher('focal_point')) +
    '<a class="link external" href="' + _escape_html(phone) + '">' + _escape_html(contact) + '</a></div>');
  $$('#user-account').html(
    '<div class="account-card"><i class="icon f7-icons account-icon">person</i>' +
    '<div class="account-details">' + lines.join('') + '</div></div>'
  );
}

// The profile button of the contacts menu: fills the chooser and opens it.
function _open_profile_chooser() {
  _load_users();
  _popup_open('.popup-psuedo-users');
}

// Fills the chooser's list: "Choose Student", the profiles made while a record of the active
// class was active (the one named `selected` selected), and "Add Student".
function _load_users(selected = null) {
  return Promise.all([userData(), getItem(_profile_list_key)]).then(function (values) {
    var record = values[0];
    var profiles = Array.isArray(values[1]) ? values[1] : [];
    var active_class = record && record.user ? record.user.class : undefined;
    var options = ['<option value="">Choose Student</option>'];
    profiles.forEach(function (profile) {
      if (!profile || profile.class !== active_class) return;
      options.push('<option value="' + _escape_html(profile.id) + '"' +
        (profile.name === selected ? ' selected' : '') + '>' + _escape_html(profile.name) + '</option>');
    });
    options.push('<option value="add-student">Add Student</option>');
    $$('select#psuedo-users').html(options.join(''));
  });
}

// Asks for a name and adds a learner profile of the active class to the list under `key`.
function _prompt_users(text, title, key) {
  return userData().then(function (record) {
    app.dialog.prompt(text, title, function (name) {
      getItem(key).then(function (list) {
        var profiles = Array.isArray(list) ? list.slice() : [];
        profiles.push({
          id: Array.isArray(list) ? list.length + 1 : 1,
          name: name,
          class: record && record.user ? record.user.class : undefined,
        });
        setItem(key, profiles);
        _preloader('Adding ' + _escape_html(name), 1000);
        setTimeout(function () {
          _load_users(name);
        }, 1000);
      });
    }, function () {
      _preloader('Leaving...', 1000);
    });
  });
}

// The chooser's confirm button: the chosen profile is stored and the program starts again.
function _choose_profile() {
  var value = $$('select#psuedo-users').val();
  var must_choose = 'You must choose a user, create one and start';
  if (!value || value === 'add-student') {
    _preloader(must_choose);
    return Promise.resolve();
  }
  return getItem(_profile_list_key).then(function (list) {
    var profile = (Array.isArray(list) ? list : []).find(function (candidate) {
      return candidate && String(candidate.id) === String(value);
    });
    if (!profile) {
      _preloader(must_choose);
      return undefined;
    }
    // The reload must not cut the write short.
    return setItem('psuedo_user', profile).then(function () {
      _preloader('Welcome back ' + _escape_html(profile.name));
      setTimeout(function () {
        app.fab.close();
        app.popup.close();
        window.location.reload();
      }, 500);
    });
  });
}

$$(document).on('change', 'select#psuedo-users', function () {
  if (this.value === 'add-student') _prompt_users('Add Student', 'Zelu Zozarez', _profile_list_key);
});
$$(document).on('click', '#add-psuedo-user-btn', function (event) {
  event.preventDefault();
  _choose_profile();
});
