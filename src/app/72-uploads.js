// The uploads of results to the web service: the score upload after every marked test and the
// mock-score upload after a newly filed mock exam. Marking already calls them; until the
// uploads are built they send nothing and change nothing.

function sync_scores() {
  return Promise.resolve(false);
}

function sync_mock_scores(category = 'school-mock') {
  return Promise.resolve(false);
}
