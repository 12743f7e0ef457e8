// Read-aloud: `read` queues one text for speaking and `read_stop` silences everything.
// Speech goes to the web view's synthesiser when it has a voice for the language; where it
// has none (the desktop window's engine may offer no voices at all), the desktop host speaks
// the text instead, with the same queueing.

// The rate the learner set, or nothing for the engine's own default.
function _speech_rate() {
  var stored;
  try {
    stored = window.localStorage.getItem('volSize');
  } catch (error) {
    return undefined;
  }
  var rate = parseFloat(stored);
  return isFinite(rate) && rate > 0 ? rate : undefined;
}

function _web_voice_for(lang) {
  if (!window.speechSynthesis || typeof SpeechSynthesisUtterance !== 'function') return false;
  var wanted = String(lang).toLowerCase().split(/[-_]/)[0];
  return speechSynthesis.getVoices().some(function (voice) {
    return String(voice.lang).toLowerCase().replace('_', '-').split('-')[0] === wanted;
  });
}

function _host_can_speak() {
  return Boolean(window.zeluHost && typeof zeluHost.speak === 'function');
}

function read(txt, lang = 'en-US') {
  // A caller without a language tag (an empty one included) gets English.
  lang = lang || 'en-US';
  var rate = _speech_rate();
  if (!_web_voice_for(lang) && _host_can_speak()) {
    zeluHost.speak(String(txt), lang, rate === undefined ? null : rate).catch(function (error) {
      console.warn('read-aloud: the desktop voice did not speak:', error);
    });
    return;
  }
  if (!window.speechSynthesis || typeof SpeechSynthesisUtterance !== 'function') return;
  var utterance = new SpeechSynthesisUtterance(txt);
  utterance.lang = lang;
  utterance.volume = 1;
  utterance.pitch = 2;
  if (rate !== undefined) utterance.rate = rate;
  speechSynthesis.speak(utterance);
}

function read_stop() {
  if (window.speechSynthesis) speechSynthesis.cancel();
  if (_host_can_speak()) {
    zeluHost.stopSpeaking().catch(function (error) {
      console.warn('read-aloud: the desktop voice did not stop:', error);
    });
  }
}
