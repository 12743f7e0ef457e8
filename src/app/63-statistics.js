// The statistics view: each subject's average as a bar, pie or polar-area chart, the
// orientation verdict, and the marksheet of every test as a paged table.

// Fill colours of the chart, by the subject's position; later subjects take the chart
// library's default.
var _chart_colours = [
  'rgba(255, 99, 132, 0.8)', 'rgba(54, 162, 235, 0.8)', 'rgba(255, 206, 86, 0.8)',
  'rgba(205, 106, 186, 0.8)', 'rgba(245, 146, 106, 0.8)', 'rgba(225, 156, 186, 0.8)',
  'rgba(215, 156, 126, 0.8)', 'rgba(235, 176, 136, 0.8)', 'rgba(205, 126, 146, 0.8)',
  'rgba(205, 166, 156, 0.8)', 'rgba(215, 250, 126, 0.8)', 'rgba(245, 136, 226, 0.8)',
  'rgba(225, 136, 106, 0.8)', 'rgba(205, 146, 106, 0.8)', 'rgba(235, 196, 156, 0.8)',
];

// The view's texts, by element class and localisation key.
var _statistics_labels = [
  ['.module-name', 'statistics_page'], ['.career-orientation', 'career_orientation'],
  ['.cumulated-scores', 'cumulated_scores'], ['.marksheet', 'marksheet'],
  ['.stats-subject', 'stats_subject'], ['.stats-topic', 'stats_topic'],
  ['.stats-percentage', 'stats_percentage'], ['.stats-time-taken', 'stats_time_taken'],
  ['.stats-date-time', 'stats_date_time'], ['.bar-chart', 'bar_chart'],
  ['.pie-chart', 'pie_chart'], ['.polar-chart', 'polar_chart'],
];

// The chart on screen: the next one drawn replaces it, so only one answers to the pointer.
var _statistics_chart = null;

function _destroy_statistics_chart() {
  if (_statistics_chart) _statistics_chart.destroy();
  _statistics_chart = null;
}

// Draws one chart of `type` ('horizontalBar', 'pie' or 'polarArea') on the statistics view's
// canvas `canvas_id`, in place of the chart drawn before.
function stats_chart(canvas_id, type, labels, values, colours) {
  var canvases = document.querySelectorAll('.statistics-page canvas#' + canvas_id);
  var canvas = canvases[canvases.length - 1];
  _destroy_statistics_chart();
  if (!canvas) return null;
  var options = { maintainAspectRatio: false };
  if (type === 'horizontalBar') {
    options.title = { display: true, text: 'Score Chart' };
    options.legend = { display: false };
    options.scales = { xAxes: [{ ticks: { min: 0, max: 100, beginAtZero: true } }] };
  }
  _statistics_chart = new Chart(canvas, {
    type: type,
    data: { labels: labels, datasets: [{ data: values, backgroundColor: colours, borderWidth: 2 }] },
    options: options,
  });
  return _statistics_chart;
}

// The marksheet's rows: one per score record, in stored order, without exception, as texts
// for the subject, topic, percentage, time taken and date-time columns.
function _statistics_rows(scores) {
  var text = function (value) { return value == null ? '' : String(value); };
  return scores.map(function (record) {
    var report = (record && record.report) || {};
    return [
      text(record && record.subject), text(record && record.topic), text(report.percentage),
      text(report.time), zeluDateFormat(record && record._date),
    ];
  });
}

// Pages the marksheet `table` over `rows`, 10 a page, sorted by subject (ignoring case; rows
// of one subject keep their stored order). The rows are handed over as data, so only the
// page on screen becomes markup: a thousand rows laid out at once take seconds.
function _statistics_table(table, rows) {
  var as_text = function (value, type) {
    return type === 'display' ? _escape_html(value) : value;
  };
  var columns = ['subj label-cell', 'topic label-cell', 'num-passed numeric-cell', 'time numeric-cell', 'date numeric-cell']
    .map(function (class_name) {
      return { className: class_name, render: as_text };
    });
  jQuery(table).DataTable({
    data: rows, columns: columns, deferRender: true, autoWidth: false, pageLength: 10, order: [[0, 'asc']],
  });
}

// The chart of subject averages, the verdict, the chart buttons and the paged marksheet of
// the view `$page`, from the score list read at its opening.
function _chartData($page, scores) {
  _statistics_table($page.find('#userMarkTable')[0], _statistics_rows(scores));
  var averages = _subject_averages(scores, _chart_percentage, false);
  _orientate_user(averages);
  if (averages.length === 0) _alert(_lang_switcher('no_stats_msg'), _lang_switcher('no_stats'));
  var labels = averages.map(function (entry) { return entry.subj; });
  var values = averages.map(function (entry) { return entry.mark; });
  stats_chart('chart', 'horizontalBar', labels, values, _chart_colours);
  var $buttons = $page.find('#bar-chart, #pie-chart, #polar-chart');
  [['#bar-chart', 'horizontalBar'], ['#pie-chart', 'pie'], ['#polar-chart', 'polarArea']].forEach(function (pair) {
    $page.find(pair[0]).on('click', function () {
      stats_chart('chart', pair[1], labels, values, _chart_colours);
      $buttons.removeClass('button-active');
      $$(this).addClass('button-active');
    });
  });
}

on_page_init('statistics-page', function (page) {
  var $page = page.$el;
  _show_loader();
  show_adverts();
  _statistics_labels.forEach(function (label) {
    $page.find(label[0]).text(_lang_switcher(label[1]));
  });
  userData().then(function (record) {
    if (!record) return;
    return getItem('uscore_status_' + record._key).then(function (scores) {
      if (!Array.isArray(scores)) {
        show_dialog(_lang_switcher('no_stats_msg'));
        setTimeout(_close, 1000);
        return;
      }
      _chartData($page, scores);
      setTimeout(_close, 1000);
    });
  });
});

on_page_remove('statistics-page', function (page) {
  _destroy_statistics_chart();
  var table = page.$el.find('#userMarkTable')[0];
  if (table && jQuery.fn.dataTable.isDataTable(table)) jQuery(table).DataTable().destroy();
});
