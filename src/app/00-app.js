// The Framework7 application, its routes, the configuration object and the main view.
// Every other area registers its views' handlers with `on_page_init` / `on_page_remove`.

var routes = [
  { name: 'index', path: '/index/', url: './index.html' },
  { name: 'logout', path: '/logout/', url: 'pages/logout.html' },
  { name: 'partners', path: '/partners/', url: 'pages/partners.html' },
  { name: 'partner', path: '/partner/:index/', url: 'pages/partner.html' },
  { name: 'main-notes', path: '/main-notes/', url: 'pages/main-notes.html' },
  { name: 'main-structurals', path: '/main-structurals/', url: 'pages/main-structurals.html' },
  { name: 'main-essays', path: '/main-essays/', url: 'pages/main-essays.html' },
  { name: 'videos', path: '/videos/', url: 'pages/videos.html' },
  { name: 'main-evaluation', path: '/main-evaluation/', url: 'pages/main-evaluation.html' },
  { name: 'top-scores', path: '/top-scores/', url: 'pages/top-scores.html' },
  { name: 'evaluation', path: '/evaluation/:index/', url: 'pages/evaluation.html' },
  { name: 'notes', path: '/notes/:index/', url: 'pages/notes.html' },
  { name: 'essays', path: '/essays/:index/', url: 'pages/essays.html' },
  { name: 'structurals', path: '/structurals/:index/', url: 'pages/structurals.html' },
  { name: 'video', path: '/video/:index/', url: 'pages/video.html' },
  { name: 'detailed-notes', path: '/detailed-notes/:subject/:index/', url: 'pages/detailed-notes.html' },
  { name: 'statistics', path: '/statistics/', url: 'pages/statistics.html' },
  { name: 'results', path: '/results/', url: 'pages/results.html' },
  { name: 'settings', path: '/settings/', url: 'pages/settings.html' },
  { name: 'career', path: '/career/', url: 'pages/career.html' },
  { name: 'teachers', path: '/teachers/', url: 'pages/teachers-page.html' },
  { name: 'subjects', path: '/subjects/', url: 'pages/subjects-page.html' },
  { name: 'tutor-profile', path: '/tutor-profile/', url: 'pages/tutor-profile-page.html' },
  { name: 'tips', path: '/tips/', url: 'pages/tips-page.html' },
  { name: 'faqs', path: '/faqs/', url: 'pages/faqs.html' },
  { name: 'dictionary', path: '/dictionary/', url: 'pages/dictionary.html' },
  { name: 'zelu-games', path: '/zelu-games/', url: 'pages/zelu-games.html' },
  { name: 'report', path: '/report/', url: 'pages/report.html' },
];

var $$ = Dom7;

var app = new Framework7({
  root: '#app',
  name: 'zelu zozarez',
  id: 'app.zozarez.zelu',
  panel: { leftBreakpoint: 500 },
  routes: routes,
});

var zelu = {
  country_mock: 'country-mock',
  school_mock: 'school-mock',
  teacher_mock: 'teacher-mock',
  mock_mode: 'mock-category',
  status_: 'test',
};

// The home view is already in the document: Framework7 initialises it here, before any view
// handler exists, so the home view's own handler does not run at start.
var mainView = app.views.create('.view-main');

// Runs `handler(page)` each time a view with this name is initialised; the route parameters
// (`index`, `subject`) are in page.route.params.
function on_page_init(view_name, handler) {
  $$(document).on('page:init', '.page[data-name="' + view_name + '"]', function (event) {
    handler(event.detail);
  });
}

// Runs `handler(page)` just before a view with this name is removed (going back).
function on_page_remove(view_name, handler) {
  $$(document).on('page:beforeremove', '.page[data-name="' + view_name + '"]', function (event) {
    handler(event.detail);
  });
}
