// What the notes benchmark and its trace share: the subject whose topic cards are opened, and
// one timed opening of them.
import { leaveView, quiet } from './page.mjs';

// The subject with the most notes (the larger text breaks a tie) and its number of notes.
export async function largestSubject(page) {
  return page.evaluate(async () => {
    const notes = (await getItem('userData')).assets_temp.notes;
    const size = (subject) => [notes[subject].length, JSON.stringify(notes[subject]).length];
    const subject = Object.keys(notes).sort((a, b) => {
      const [countA, bytesA] = size(a);
      const [countB, bytesB] = size(b);
      return countB - countA || bytesB - bytesA;
    })[0];
    return { subject, count: notes[subject].length, pictures: notes[subject].filter((note) => note.img).length };
  });
}

// One opening, timed in the page: from the navigation until all `count` cards are in, their
// pictures decoded, and the frame showing them drawn. The stretch is marked in the page's
// performance timeline as "view-start" and "view-drawn".
export async function openNotes(page, subject, count) {
  await quiet(page);
  const took = await page.evaluate(({ subject, count }) => new Promise((resolve) => {
    performance.mark('view-start');
    const begin = performance.now();
    const seen = new MutationObserver(() => {
      const cards = document.querySelectorAll('.page[data-name="notes-page"] #topic-list .card');
      if (cards.length < count) return;
      seen.disconnect();
      const pictures = [...document.querySelectorAll('.page[data-name="notes-page"] #topic-list img')];
      Promise.all(pictures.map((img) => img.decode().catch(() => {}))).then(() => {
        window.afterFrame(() => {
          performance.mark('view-drawn');
          resolve(performance.now() - begin);
        });
      });
    });
    seen.observe(document.body, { childList: true, subtree: true });
    mainView.router.navigate(`/notes/${subject}/`);
  }), { subject, count });
  await leaveView(page);
  return took;
}
