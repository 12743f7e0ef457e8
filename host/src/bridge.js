// Injected into every page of the app before its own scripts (never into frames from anywhere
// else, such as a video player). Gives the views one global object, `zeluHost`, with the
// installation settings, the command channel, the "open" capability and, where the host
// speaks, the desktop voice; and keeps the program's window on the program: a learner's click
// on an outside address goes to the desktop (or, in a plain browser tab, to a new tab).
(function (settings, carrier, outsidePrefixes) {
  'use strict';
  if (window.zeluHost) return;

  // Each message goes to the host and comes back as the host's reply text or error text.
  const send = {
    // The WebKitGTK window carries each message to the host from a script world of its own
    // that only the app's pages get, so no other frame can reach the host: here a message
    // goes out as a "zelu-host-message" event on the document, and its answer comes back as
    // a "zelu-host-reply" event with the same id.
    'page-events': (function () {
      if (carrier.kind !== 'page-events') return null;
      const waiting = new Map();
      let sent = 0;
      document.addEventListener('zelu-host-reply', function (event) {
        const reply = JSON.parse(event.detail);
        const settle = waiting.get(reply.id);
        if (!settle) return;
        waiting.delete(reply.id);
        reply.ok ? settle.resolve(reply.text) : settle.reject(new Error(reply.text));
      });
      return function (message) {
        sent += 1;
        const id = sent;
        return new Promise(function (resolve, reject) {
          waiting.set(id, { resolve: resolve, reject: reject });
          document.dispatchEvent(new CustomEvent('zelu-host-message', { detail: JSON.stringify({ id: id, body: JSON.stringify(message) }) }));
        });
      };
    })(),
    // A browser window reaches the host on the program's own loopback server. The secret of
    // this start stays in this closure; the server answers only requests that carry it.
    http: (function () {
      if (carrier.kind !== 'http') return null;
      const headers = { 'Content-Type': 'application/json' };
      headers[carrier.header] = carrier.secret;
      const post = window.fetch.bind(window);
      return function (message) {
        return post(carrier.path, { method: 'POST', headers: headers, body: JSON.stringify(message), cache: 'no-store', credentials: 'omit' })
          .then(function (response) {
            if (!response.ok) throw new Error('the host refused the message (' + response.status + ')');
            return response.json();
          })
          .then(function (reply) {
            if (!reply.ok) throw new Error(reply.text);
            return reply.text;
          });
      };
    })(),
  }[carrier.kind];

  function post(message) {
    if (!send) return Promise.reject(new Error('the command channel is not available in this window'));
    return send(message);
  }

  const host = {
    settings: Object.freeze(Object.assign({}, settings)),
    // True in the program's window, whose host answers commands; false where a browser tab
    // shows the views.
    channel: Boolean(send),
    // Sends a named command with named arguments; resolves with the reply.
    invoke: function (command, args) {
      return post({ command: String(command), args: args === undefined ? {} : args });
    },
    // Opens a mail, telephone or web address with the desktop's default handler.
    open: function (address) {
      return post({ open: String(address) });
    },
  };
  // The desktop's own voice, where the host has one: queues a text (rate 1 is normal, null the
  // voice's default) and silences everything queued.
  if (send && carrier.voice) {
    host.speak = function (text, lang, rate) {
      return post({ speak: { text: String(text), lang: String(lang || 'en-US'), rate: typeof rate === 'number' ? rate : null } });
    };
    host.stopSpeaking = function () {
      return post({ stop_speaking: true });
    };
  }
  Object.freeze(host);
  Object.defineProperty(window, 'zeluHost', { value: host, enumerable: true });

  // The host's link policy names the schemes of outside addresses.
  function isOutside(address) {
    return outsidePrefixes.some(function (prefix) { return address.startsWith(prefix); });
  }

  function targetOf(anchor) {
    if (anchor.hasAttribute('target')) return anchor.getAttribute('target');
    const base = document.querySelector('base[target]');
    return base ? base.getAttribute('target') : '';
  }

  // A click on an outside address, whatever the link's target, never takes the program's page
  // away: it is handed to the desktop through "open" (which applies the link policy's scope),
  // or, in a browser tab without a host, opened in a new tab. A link aimed at a new window goes
  // whoever clicked it; any other only on the learner's own click, not on a script's.
  document.addEventListener('click', function (event) {
    const start = event.target instanceof Element ? event.target : event.target && event.target.parentElement;
    const anchor = start && start.closest('a[href]');
    if (!anchor) return;
    const address = anchor.getAttribute('href');
    if (!isOutside(address)) return;
    event.preventDefault();
    if (!event.isTrusted && targetOf(anchor) !== '_blank') return;
    if (!send) {
      window.open(address, '_blank', 'noopener');
      return;
    }
    host.open(address).catch(function (error) { console.warn('not opened:', address, error); });
  }, true);

  // A script that sends the page itself to another site is stopped where the browser lets a
  // page cancel its own navigations (the Navigation API); the WebKitGTK window's shell refuses
  // such loads itself.
  if (window.navigation && typeof window.navigation.addEventListener === 'function') {
    window.navigation.addEventListener('navigate', function (event) {
      let destination;
      try { destination = new URL(event.destination.url); } catch (error) { return; }
      if (destination.origin === window.location.origin || !event.cancelable) return;
      event.preventDefault();
      console.warn('refused to leave the program for', event.destination.url);
    });
  }
})
