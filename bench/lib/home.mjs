// When a cold start has reached home, as the cold-start benchmark and its trace see it.

// Installed in the program's page before its scripts: marks `benchFilled` when the labels are
// translated, `userData` is stored and the class list written, and `benchReady` when the loader,
// shown by start-up, has gone again, the labels are translated and `userData` is stored.
export function watchHomeReady() {
  window.watchingHome = true;
  const seen = { loaderShown: false, loaderGone: false, labels: false, stored: false, classLists: 0 };
  const check = () => {
    const html = document.documentElement;
    if (html) {
      const covered = html.classList.contains('with-modal-preloader');
      if (covered) seen.loaderShown = true;
      if (seen.loaderShown && !covered) seen.loaderGone = true;
    }
    const games = document.querySelector('.home-games');
    if (games && games.textContent !== 'MATHS TEASER') seen.labels = true;
    if (!window.benchFilled && seen.labels && seen.stored && seen.classLists === 1) window.benchFilled = performance.now();
    if (!window.benchReady && seen.loaderGone && seen.labels && seen.stored) window.benchReady = performance.now();
  };
  new MutationObserver(check).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, key) {
    const request = put.apply(this, arguments);
    if (key === 'userData' || key === 'users') {
      this.transaction.addEventListener('complete', () => {
        if (key === 'userData') seen.stored = true;
        else seen.classLists += 1;
        check();
      });
    }
    return request;
  };
}

// In the page, before its scripts: reports, once, the system time at which the page sets
// `window[name]`, and the page's own time of it (from its navigation): as a console line
// "PROBE {...}", or to the page's function `sink` when one is named.
export function reportWhenSet(name, sink) {
  if (window.top !== window) return;
  let value;
  Object.defineProperty(window, name, {
    configurable: true,
    get: () => value,
    set(moment) {
      if (value === undefined) {
        const report = JSON.stringify({ name, at: Date.now(), sinceNavigation: moment });
        if (sink) window[sink](report);
        else console.log('PROBE ' + report);
      }
      value = moment;
    },
  });
}
