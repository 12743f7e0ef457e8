// CPU time the whole machine has spent working (every process, every core; waiting for the disk
// not counted), from the kernel's own counters: tells a page that waits from one that has the
// cores busy.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim());

// Milliseconds of CPU time spent so far: user, nice, system, interrupts and stolen time.
export function machineBusyMs() {
  const [user, nice, system, , , irq, softirq, steal] = readFileSync('/proc/stat', 'utf8')
    .split('\n')[0].trim().split(/\s+/).slice(1).map(Number);
  return ((user + nice + system + irq + softirq + steal) * 1000) / ticksPerSecond;
}
