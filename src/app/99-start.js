// Last of the application logic, so that every function and view handler exists: the home
// view's pull-to-refresh is attached and the start-up sequence runs.

$$(document).on('ptr:refresh', '.page[data-name="index-page"] .ptr-content', _home_pull_to_refresh);

init();
