// What the assessment benchmark and its trace share: the test view opened on a subject with its
// 50-question mock mode test started, and "Mark Now" clicked. Both are timed in the page, from
// the click until the frame that shows the change has been drawn.
import { navigate, settled } from '../../tests/e2e/harness.mjs';
import { quiet } from './page.mjs';

// Opens the test view of `subject` and starts its mock mode test: the time until "Mark Now" is
// on screen (`shown`) and its frame drawn (`painted`), and the number of questions.
export async function startMockTest(page, subject) {
  await navigate(page, `/evaluation/${subject}/`, 'evaluation-page');
  await page.waitForSelector('.popup-zelu.modal-in');
  await settled(page);
  await quiet(page);
  const start = await page.evaluate(() => new Promise((resolve) => {
    const submit = document.querySelector('.page-current #submit');
    const begin = performance.now();
    const seen = new MutationObserver(() => {
      if (getComputedStyle(submit).display === 'none') return;
      seen.disconnect();
      const shown = performance.now();
      window.afterFrame(() => resolve({
        shown: shown - begin, painted: performance.now() - begin,
        questions: document.querySelectorAll('.page-current .question-container').length,
      }));
    });
    seen.observe(submit, { attributes: true, attributeFilter: ['style'] });
    document.querySelector('.popup-zelu .mock-exams').click();
  }));
  await quiet(page);
  return start;
}

// Clicks "Mark Now": the time until the verdict popup is open (`shown`) and its frame drawn
// (`painted`). The stretch is marked in the page's performance timeline as "view-start" and
// "view-drawn".
export async function markTest(page) {
  const mark = await page.evaluate(() => new Promise((resolve) => {
    const popup = document.querySelector('.popup-zelu-results');
    performance.mark('view-start');
    const begin = performance.now();
    const seen = new MutationObserver(() => {
      if (!popup.classList.contains('modal-in')) return;
      seen.disconnect();
      const shown = performance.now();
      window.afterFrame(() => {
        performance.mark('view-drawn');
        resolve({ shown: shown - begin, painted: performance.now() - begin });
      });
    });
    seen.observe(popup, { attributes: true, attributeFilter: ['class'] });
    document.querySelector('.page-current #submit').click();
  }));
  await quiet(page);
  return mark;
}
