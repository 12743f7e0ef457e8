// Recording Chromium's performance trace of a page through the DevTools protocol, and where
// the renderer's main thread spent its time in a stretch of it. Time is the thread's own (CPU)
// time where the trace has it: on a busy machine a task's wall time also counts the time the
// thread waited for a core.

const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.execute',
  'blink.user_timing', 'loading', 'IndexedDB', 'blink', 'disabled-by-default-v8.gc', 'disabled-by-default-devtools.timeline.stack'];

// Starts tracing `page`; `stop()` resolves to the trace's events.
export async function startTrace(page) {
  const session = await page.context().newCDPSession(page);
  const events = [];
  session.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  await session.send('Tracing.start', { transferMode: 'ReportEvents', traceConfig: { includedCategories: CATEGORIES } });
  return {
    async stop() {
      const complete = new Promise((resolve) => session.once('Tracing.tracingComplete', resolve));
      await session.send('Tracing.end');
      await complete;
      await session.detach().catch(() => {});
      return events;
    },
  };
}

const cost = (span) => span.tdur ?? span.dur;
const label = (span, base) => `${span.name}${span.args?.data?.url ? ' ' + span.args.data.url.replace(base, '') : ''}` +
  `${span.args?.data?.functionName ? ' ' + span.args.data.functionName : ''}`;

// The renderer main thread's events: the thread that ran the page's scripts.
export function mainThread(events) {
  const main = events.find((e) => e.name === 'EvaluateScript' || e.name === 'FunctionCall');
  return events.filter((e) => e.pid === main.pid && e.tid === main.tid);
}

// Prints the main thread's self time by kind of work between trace times `start` and `end`
// (microseconds), and its tasks over `longTask` ms with what took most of them.
export function printSummary(events, start, end, { base = '', longTask = 20 } = {}) {
  const onMain = mainThread(events);
  const spans = onMain.filter((e) => e.ph === 'X' && e.dur !== undefined && e.ts >= start && e.ts < end)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const self = new Map();
  const stack = [];
  for (const span of spans) {
    while (stack.length && stack.at(-1).ts + stack.at(-1).dur <= span.ts) stack.pop();
    const parent = stack.at(-1);
    if (parent) self.set(parent, (self.get(parent) ?? cost(parent)) - cost(span));
    self.set(span, self.get(span) ?? cost(span));
    stack.push(span);
  }
  const byName = new Map();
  for (const [span, time] of self) byName.set(span.name, (byName.get(span.name) || 0) + time);
  const busy = [...byName.values()].reduce((a, b) => a + b, 0);
  const background = events.filter((e) => e.pid === onMain[0].pid && e.name === 'v8.parseOnBackground' && e.ts >= start && e.ts < end)
    .reduce((sum, e) => sum + cost(e), 0);
  console.log(`stretch of ${((end - start) / 1000).toFixed(0)} ms; renderer main thread busy ${(busy / 1000).toFixed(0)} ms ` +
    `(thread time); scripts parsed on background threads ${(background / 1000).toFixed(0)} ms`);
  console.log('main thread self time by kind of work (thread time, ms):');
  for (const [name, time] of [...byName].sort((a, b) => b[1] - a[1]).slice(0, 25)) {
    console.log(`  ${(time / 1000).toFixed(1).padStart(8)}  ${name}`);
  }
  console.log('scripts (from the start, evaluation wall time and thread time):');
  for (const span of spans.filter((e) => e.name === 'EvaluateScript')) {
    console.log(`  ${((span.ts - start) / 1000).toFixed(0).padStart(6)} ms  ${(span.dur / 1000).toFixed(1).padStart(7)} ms` +
      `  ${(cost(span) / 1000).toFixed(1).padStart(7)} ms  ${(span.args?.data?.url || '').replace(base, '')}`);
  }
  console.log(`tasks over ${longTask} ms (from the start, wall time, thread time, what took most of it):`);
  for (const span of spans.filter((e) => e.name === 'RunTask' && e.dur > longTask * 1000)) {
    const inside = spans.filter((e) => e !== span && e.ts >= span.ts && e.ts < span.ts + span.dur && e.dur > span.dur / 5)
      .map((e) => `${label(e, base)} ${(e.dur / 1000).toFixed(0)}`);
    console.log(`  ${((span.ts - start) / 1000).toFixed(0).padStart(6)} ms  ${(span.dur / 1000).toFixed(0).padStart(5)} ms` +
      `  ${(cost(span) / 1000).toFixed(0).padStart(4)} ms  ${inside.slice(0, 6).join(' | ')}`);
  }
}
