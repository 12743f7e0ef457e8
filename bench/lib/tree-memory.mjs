// The resident memory of a process and every process under it (a program and the web engine's
// processes it starts), sampled over time from the kernel's accounts in /proc.
import { readdirSync, readFileSync } from 'node:fs';

function read(file) {
  try {
    return readFileSync(file, 'utf8');
  } catch {
    return ''; // the process has gone
  }
}

// Every process's parent, by process id.
function parents() {
  const parent = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const stat = read(`/proc/${name}/stat`);
    // The command name is in parentheses and may hold spaces: the fields follow the last ")".
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.length > 1) parent.set(Number(name), Number(fields[1]));
  }
  return parent;
}

// `root` and the processes under it that are alive now.
export function processTree(root) {
  const parent = parents();
  const inTree = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parent) {
      if (!inTree.has(pid) && inTree.has(ppid)) {
        inTree.add(pid);
        grew = true;
      }
    }
  }
  return [...inTree].filter((pid) => parent.has(pid));
}

// One process's resident memory in bytes: all of it, and its anonymous, file-backed and shared
// parts.
function resident(pid) {
  const status = read(`/proc/${pid}/status`);
  const kb = (field) => Number(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(status)?.[1] ?? 0) * 1024;
  const command = read(`/proc/${pid}/cmdline`).split('\0')[0];
  return { name: command.slice(command.lastIndexOf('/') + 1) || '?', total: kb('VmRSS'), anon: kb('RssAnon'), file: kb('RssFile'), shmem: kb('RssShmem') };
}

// Samples the tree under `root` every `everyMs` until `stop()`, which returns the peak of the
// summed resident memory, what each process held at that moment, and every process id seen
// (to wait for them to end).
export function watchTreeMemory(root, everyMs = 100) {
  let peak = { total: 0, processes: [] };
  const seen = new Set();
  const sample = () => {
    const processes = processTree(root).map((pid) => {
      seen.add(pid);
      return resident(pid);
    });
    const total = processes.reduce((sum, process) => sum + process.total, 0);
    if (total > peak.total) peak = { total, processes };
  };
  sample();
  const timer = setInterval(sample, everyMs);
  return {
    stop() {
      clearInterval(timer);
      sample();
      return { ...peak, pids: [...seen] };
    },
  };
}

function alive(pid) {
  const stat = read(`/proc/${pid}/stat`);
  return stat !== '' && stat[stat.lastIndexOf(')') + 2] !== 'Z';
}

// Resolves once none of `pids` is alive any more.
export async function processesGone(pids, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  while (pids.some(alive)) {
    if (Date.now() > deadline) throw new Error(`processes ${pids.join(', ')} did not end`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
