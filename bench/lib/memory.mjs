// The renderer's peak memory while a page works, from the browser's own accounts: the JS heap
// as the page's Performance metrics report it (sampled), and the resident peak (VmHWM) of the
// renderer processes the browser lists, read at the end.
import { readFileSync } from 'node:fs';

function residentPeak(pid) {
  try {
    const match = /VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
    return match ? Number(match[1]) * 1024 : 0;
  } catch {
    return 0;
  }
}

// Starts sampling `page`; `stop()` resolves to { heap, resident } in bytes. Call it before the
// page's context closes. The resident figure is the largest renderer's: run one page at a time.
export async function watchMemory(browser, page, everyMs = 50) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  let heap = 0;
  let running = true;
  const sample = async () => {
    while (running) {
      try {
        const { metrics } = await session.send('Performance.getMetrics');
        const total = metrics.find((metric) => metric.name === 'JSHeapTotalSize');
        if (total) heap = Math.max(heap, total.value);
      } catch {
        return;
      }
      await new Promise((resolve) => setTimeout(resolve, everyMs));
    }
  };
  const sampling = sample();
  return {
    async stop() {
      running = false;
      await sampling;
      const browserSession = await browser.newBrowserCDPSession();
      const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
      await browserSession.detach();
      const resident = Math.max(0, ...processInfo.filter((p) => p.type === 'renderer').map((p) => residentPeak(p.id)));
      await session.detach().catch(() => {});
      return { heap, resident };
    },
  };
}
