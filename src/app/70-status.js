// The checks that stand between the views and the web service: network status, the status
// check, the content check a view runs before filling itself, and the account reset that a
// failed content check starts. The status check contacts nothing in this build.

// "online" when the web view reports a network connection, otherwise "offline".
function _online_status() {
  return navigator.onLine ? 'online' : 'offline';
}

// True when online (with the "online" toast). Offline: the loader shows, and with
// `show_alert` it goes again for the offline alert; the answer is false.
function _network_status(show_alert = null) {
  if (_online_status() === 'offline') {
    _show_loader();
    if (show_alert) {
      _close();
      _alert(_lang_switcher('offline'), _lang_switcher('err_internet'));
    }
    return false;
  }
  _toast(_lang_switcher('online'));
  return true;
}

// The status check. Normal mode reads the active record and changes nothing; reload mode
// (`load` non-empty) resets the account.
function check_status(load = null) {
  _show_loader(100000);
  if (load) {
    _show_loader(10000);
    _reset();
    return Promise.resolve();
  }
  return userData().then(function () {});
}

function onOnline() {
  return check_status();
}

// True when `data` (the part of the active record a view needs) is present, with the loader
// showing. Otherwise the no-content alert, the account reset, and the current view back to
// its first page; the answer is false.
function _check_assets(data) {
  if (data !== undefined && data !== null) {
    _show_loader();
    return true;
  }
  _alert(_lang_switcher('no_content_msg'), _lang_switcher('no_content'));
  check_status('load');
  var view = app.views.current || mainView;
  var history = view.router.history;
  if (history.length > 1) view.router.back(history[0], { force: true });
  return false;
}

// The account reset: the active record is stored again without its classmates and pictures,
// with its three version stamps set to "1", and the status check runs half a second later.
function _reset() {
  _show_loading_text(_lang_switcher('reset_processing_text'), 30000);
  return userData().then(function (record) {
    if (record) {
      var user = Object.assign({}, record.user, { class_memo: '1', system_memo: '1', student_memo: '1' });
      setItem('userData', {
        _key: record._key,
        user: user,
        assets_perm: record.assets_perm,
        assets_temp: record.assets_temp,
      });
    }
    setTimeout(function () {
      check_status();
    }, 500);
  });
}
