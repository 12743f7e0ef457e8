// Injected into every page of the app before its own scripts (never into frames from anywhere
// else, such as a video player). Gives the views one global object,
// `zeluHost`, with the installation settings, the command channel, the "open" capability and,
// in the window, the desktop voice; and hands clicked outside links that target a new window
// to the desktop.
(function (settings, hasChannel, outsidePrefixes) {
  'use strict';
  if (window.zeluHost) return;

  // The window's shell carries each message to the host from a script world of its own that
  // only the app's pages get, so no other frame can reach the host: here a message goes out as
  // a "zelu-host-message" event on the document, and its answer comes back as a
  // "zelu-host-reply" event with the same id.
  const waiting = new Map();
  let sent = 0;
  if (hasChannel) {
    document.addEventListener('zelu-host-reply', function (event) {
      const reply = JSON.parse(event.detail);
      const settle = waiting.get(reply.id);
      if (!settle) return;
      waiting.delete(reply.id);
      reply.ok ? settle.resolve(reply.text) : settle.reject(new Error(reply.text));
    });
  }

  function post(message) {
    if (!hasChannel) return Promise.reject(new Error('the command channel is not available in this window'));
    sent += 1;
    const id = sent;
    return new Promise(function (resolve, reject) {
      waiting.set(id, { resolve: resolve, reject: reject });
      document.dispatchEvent(new CustomEvent('zelu-host-message', { detail: JSON.stringify({ id: id, body: JSON.stringify(message) }) }));
    });
  }

  const host = {
    settings: Object.freeze(Object.assign({}, settings)),
    // True in the window, whose host answers commands; false where a browser shows the views.
    channel: Boolean(hasChannel),
    // Sends a named command with named arguments; resolves with the reply.
    invoke: function (command, args) {
      return post({ command: String(command), args: args === undefined ? {} : args });
    },
    // Opens a mail, telephone or web address with the desktop's default handler.
    open: function (address) {
      return post({ open: String(address) });
    },
  };
  // The desktop's own voice, where the window carries messages: queues a text (rate 1 is
  // normal, null the voice's default) and silences everything queued.
  if (hasChannel) {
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

  document.addEventListener('click', function (event) {
    const start = event.target instanceof Element ? event.target : event.target && event.target.parentElement;
    const anchor = start && start.closest('a[href]');
    if (!anchor) return;
    const address = anchor.getAttribute('href');
    if (!isOutside(address) || targetOf(anchor) !== '_blank') return;
    event.preventDefault();
    host.open(address).catch(function (error) { console.warn('not opened:', address, error); });
  }, true);
})
