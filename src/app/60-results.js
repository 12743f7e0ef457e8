// The results view: the marksheet of the active class's score records, oldest first, each
// row's VIEW cell opening that test in the answer review.

// "day/month/year | hour:minute" in local time, without leading zeros; the input is
// milliseconds since 1970 as a number or as decimal text.
function zeluDateFormat(value) {
  var date = new Date(typeof value === 'number' ? value : parseInt(value, 10));
  return date.getDate() + '/' + (date.getMonth() + 1) + '/' + date.getFullYear() + ' | ' +
    date.getHours() + ':' + date.getMinutes();
}

function _results_cell(class_name, text) {
  var cell = document.createElement('td');
  cell.className = class_name;
  cell.textContent = text == null ? '' : String(text);
  return cell;
}

// The VIEW cell's button, parsed once and cloned into every row.
var _results_view_button = null;

function _results_view_cell(record) {
  if (!_results_view_button) {
    var holder = document.createElement('template');
    holder.innerHTML = '<a class="button button-outline button-small view-score"><i class="icon f7-icons">reload</i></a>';
    _results_view_button = holder.content.firstChild;
  }
  var view = document.createElement('td');
  view.className = 'data-signature label-cell';
  view.setAttribute('data-signature', JSON.stringify(record));
  view.appendChild(_results_view_button.cloneNode(true));
  return view;
}

function _results_row(record) {
  var report = record.report || {};
  var row = document.createElement('tr');
  row.appendChild(_results_view_cell(record));
  row.appendChild(_results_cell('subj label-cell', record.subject));
  row.appendChild(_results_cell('topic label-cell', record.topic));
  row.appendChild(_results_cell('num-passed numeric-cell', report.percentage));
  row.appendChild(_results_cell('time numeric-cell', report.time));
  row.appendChild(_results_cell('date numeric-cell', zeluDateFormat(record._date)));
  return row;
}

function _results_rows(records) {
  var rows = document.createDocumentFragment();
  records.forEach(function (record) {
    rows.appendChild(_results_row(record));
  });
  return rows;
}

// How many rows go in before the marksheet is first drawn: more than one screen holds.
var _results_first_rows = 40;

// Fills the marksheet: one row per record that has an order number, in stored order. The
// VIEW cell carries the whole record as JSON in its `data-signature` attribute. The rows of
// the first screen go in at once and the others right after that screen is drawn, so a long
// marksheet does not wait for the layout of every row before it shows. One click handler on
// the table body serves every VIEW cell.
function _display_scores_for_results(scores, assets_temp, user) {
  var body = document.querySelector('.results-page #userMarkTable tbody');
  if (!body) return;
  var $popup = $$(body).parents('.page').find('#popup-results');
  var records = scores.filter(function (record) {
    return record && record._numerical_order && record._numerical_order !== '0';
  });
  body.innerHTML = '';
  body.appendChild(_results_rows(records.slice(0, _results_first_rows)));
  if (records.length > _results_first_rows) {
    requestAnimationFrame(function () {
      setTimeout(function () {
        body.appendChild(_results_rows(records.slice(_results_first_rows)));
      }, 0);
    });
  }
  $$(body).on('click', 'td.data-signature', function () {
    _review_score(JSON.parse(this.getAttribute('data-signature')), assets_temp ? assets_temp.mcqs : undefined, user, $popup);
  });
}

on_page_init('results-page', function (page) {
  var $page = page.$el;
  _show_loader();
  show_adverts();
  $page.find('.module-name').text(_lang_switcher('results_page'));
  $page.find('.marksheet').text(_lang_switcher('marksheet'));
  userData().then(function (record) {
    if (!record) return;
    return getItem('uscore_status_' + record._key).then(function (scores) {
      if (!Array.isArray(scores)) {
        show_dialog(_lang_switcher('no_stats_msg'));
        setTimeout(_close, 1000);
        return;
      }
      _display_scores_for_results(scores, record.assets_temp, record.user);
      setTimeout(_close, 1000);
    });
  });
});
