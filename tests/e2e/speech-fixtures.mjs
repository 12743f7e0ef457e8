// A speech synthesiser that records what it is given, with a queue that behaves the way the
// web view's does (speak appends, cancel drops everything), in place of the real one.

// Installs the recording synthesiser in every page of the context, before the program loads.
export function recordingSynthesiser(context) {
  return context.addInitScript(() => {
    const synthesiser = {
      queue: [],
      cancelled: 0,
      getVoices: () => [{ lang: 'en-US', name: 'English' }, { lang: 'fr-FR', name: 'Français' }],
      speak(utterance) {
        this.queue.push(utterance);
      },
      cancel() {
        this.cancelled += 1;
        this.queue.length = 0;
      },
    };
    Object.defineProperty(window, 'speechSynthesis', { value: synthesiser, configurable: true });
  });
}

// The utterances queued now, oldest first.
export const queued = (page) => page.evaluate(() => speechSynthesis.queue.map((u) => ({
  text: u.text, lang: u.lang, volume: u.volume, pitch: u.pitch, rate: u.rate, voice: u.voice,
})));
