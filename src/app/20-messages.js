// What every view uses to tell the learner what is happening: the one page loader, toasts,
// alerts, spinner dialogs, popups and sheets, the content guard and template rendering.
// There is one loader and one dialog queue for the whole program: any pending loader timer
// hides the loader whoever showed it, and a timed dialog close closes whatever dialog is open
// at that moment. Dialog and toast texts are markup: text a learner typed goes through
// `_escape_html` first.

// Markup showing `value` as plain text.
function _escape_html(value) {
  return String(value)
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;')
    .replace(/'/g, '&#39;');
}

// Shows the page loader; hides it after `time` ms (never when `time` is 0 or empty).
function _show_loader(time = 20000) {
  app.preloader.show();
  if (time) setTimeout(_close, time);
}

// Hides the page loader at once; dialogs stay.
function _close() {
  app.preloader.hide();
}

// A toast at the bottom for `time` ms; its closing hides the page loader too.
function _toast(text, time = 3000) {
  return app.toast.create({
    text: text,
    closeTimeout: time,
    destroyOnClose: true,
    on: { close: _close },
  }).open();
}

// An alert with one "OK" button (Enter and Escape press it); `then` runs after the press.
// A null title shows no title.
function _alert(text, title = null, then = null) {
  return app.dialog.alert(text, title, then || undefined);
}

// An alert whose "OK" closes any open popup and dialog and takes the main view back a page.
// Part of the toolkit every view may use, though no view needs it today.
/* exported _alert_quit */
function _alert_quit(text, title = null) {
  return _alert(text, title, function () {
    app.popup.close();
    app.dialog.close();
    mainView.router.back();
  });
}

// Closes the dialog that is open one second from now.
function close_dialog() {
  setTimeout(function () {
    app.dialog.close();
  }, 1000);
}

// A spinner dialog titled `text` that closes about four seconds later.
function show_dialog(text) {
  app.dialog.preloader(text);
  setTimeout(close_dialog, 3000);
}

// A spinner dialog titled `text`; with a non-zero `time` it closes a second after `time` ms,
// otherwise it stays until a view closes it.
function _show_loading_text(text, time = 100000) {
  app.dialog.preloader(text);
  if (time) setTimeout(close_dialog, time);
}

// A spinner dialog titled `text`; the open dialog is closed after `time` ms.
function _preloader(text, time = 3000) {
  app.dialog.preloader(text);
  setTimeout(function () {
    app.dialog.close();
  }, time);
}

// `show_dialog`, cut short: after one second the loader is hidden and the open dialog closed.
function alertInfo(text) {
  show_dialog(text);
  setTimeout(function () {
    _close();
    app.dialog.close();
  }, 1000);
}

// Opens the popup made from the element `selector` finds; a click on the backdrop does not
// close it. Opening hides the page loader.
function _popup_open(selector) {
  var $el = $$(selector);
  if ($el.length === 0) return undefined;
  _close();
  return app.popup.create({ el: $el, closeByBackdropClick: false }).open();
}

// Fills the sheet `selector` finds with one outside link per item ({link, text}) and opens it
// with a backdrop. The element's list `ul` is emptied first; the lines go into its
// `#list-elements`, so lines from an earlier call stay.
function _sheet(selector, items) {
  var $el = $$(selector);
  if ($el.length === 0) return undefined;
  $el.find('.list ul').html('');
  var $lines = $el.find('#list-elements');
  (items || []).forEach(function (item) {
    $lines.append(
      '<div class="item-content sheet-line"><a class="link external" href="' +
        _escape_html(item.link == null ? '' : item.link) + '">' + item.text + '</a></div>'
    );
  });
  return app.sheet.create({ el: $el, backdrop: true }).open();
}

// True when `data` is present; otherwise the no-content message shows twice (a spinner
// dialog, then an alert waiting behind it in the queue), the loader goes after a second, and
// the answer is false.
function _no_content(data) {
  if (data !== undefined && data !== null) return true;
  var text = _lang_switcher('no_content_msg');
  show_dialog(text);
  _alert(text, null);
  setTimeout(_close, 1000);
  return false;
}

// Renders the Template7 template held in the element `$template` finds with {data: data} and
// appends the result to the element `$placeholder` finds. Values are inserted as they are.
function load_DOM($template, data, $placeholder) {
  var source = $$($template).html();
  var $target = $$($placeholder);
  if (typeof source !== 'string' || $target.length === 0) return;
  $target.append(Template7.compile(source)({ data: data }));
}
