// Videos: the subjects that have videos, and one embedded player per video of a subject. The
// program keeps only the video ids; the player's address is the installation's `video_base`
// setting, so building the cards needs no network and an offline learner still sees them.

var _video_frame_permissions = 'accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture';

// The embedded player's address for a video id.
function _video_embed_src(link) {
  var settings = (window.zeluHost && zeluHost.settings) || {};
  var base = String(settings.video_base || '').replace(/\/+$/, '');
  return base + '/embed/' + encodeURIComponent(link == null ? '' : link);
}

function _video_card(subject, video) {
  var id = _escape_html(video.id == null ? '' : video.id);
  return '<div class="card vid" id="' + id + '" data-link="' + _escape_html(video.link == null ? '' : video.link) +
    '" data-id="' + id + '">' +
    '<div class="block"><iframe width="100%" height="300" frameborder="0" allowfullscreen allow="' +
    _video_frame_permissions + '" src="' + _escape_html(_video_embed_src(video.link)) + '"></iframe></div>' +
    '<div class="card-footer"><a class="button button-fill" href="' + _escape_html('/evaluation/' + subject + '/') + '">' +
    _escape_html(subject) + ' Quiz</a></div>' +
    '</div>';
}

on_page_init('videos-page', function (page) {
  var $page = page.$el;
  $page.find('.module-name').text(_lang_switcher('videos'));
  _show_loader();
  show_adverts();
  userData().then(function (record) {
    if (!_no_content(record && record.assets_temp)) return;
    var videos = record.assets_temp.videos;
    if (!_no_content(videos)) return;
    _resource_subject_rows($page.find('#notes-subject-list ul'), videos, '/video/', 'resource-row');
    setTimeout(_close, 2000);
  });
});

on_page_init('video-page', function (page) {
  var $page = page.$el;
  var subject = page.route.params.index;
  _show_loader();
  show_adverts(subject);
  userData().then(function (record) {
    var videos = record && record.assets_temp && record.assets_temp.videos;
    if (!videos) return;
    $page.find('.subject-title').text(subject);
    var list = Array.isArray(videos[subject]) ? videos[subject] : [];
    $page.find('#topic-list').append(list.map(function (video) {
      return _video_card(subject, video);
    }).join(''));
    setTimeout(_close, 1000);
  });
});
