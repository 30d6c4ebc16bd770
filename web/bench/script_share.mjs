// Whose script a sampling profile of the page spent its time in: the page's own (its modules, the
// core's wasm and glue, and the functions the glue generates to call the core, which have no file
// of their own), three.js, or the emulated runtime and its room. A sample in a built-in function
// (a maths or array function, a getter of the browser's) counts for the script that called it.
// The log's writing to the console counts apart: a driver of the browser that listens to the
// console makes each line cost there many times what it costs a phone's browser without one.
// Every sample of the profile counts, not only those under the caller of a session's frames: a
// minute into a session the profiler may give that caller as a built-in without a name.

export const kProfilerIntervalUs = 100;

const kCoreGlue = /\/sitewalk_web\.(js|wasm)$/;
const kThree = /\/vendor\//;
const kRuntime = /\/__xr-test\//;
const kPageModule = /\/js\/[^/]+\.js$/;
const kLogWriter = /\/js\/log\.js$/;
// The glue's generated callers of the core's methods are named after them: App$advance.
const kGeneratedCaller = /^[A-Za-z_]\w*\$\w+$/;

const isBuiltIn = (frame) => frame.scriptId === '0';

function kindOf({ url, functionName }) {
  if (kCoreGlue.test(url)) return url.endsWith('.wasm') ? 'core' : 'page';
  if (kThree.test(url)) return 'three';
  if (kRuntime.test(url)) return 'runtime';
  if (kLogWriter.test(url)) return 'console';
  if (kPageModule.test(url)) return 'page';
  if (url === '' && kGeneratedCaller.test(functionName)) return 'page';
  return 'other';
}

// Milliseconds of `profile` (a CDP Profiler profile) by kind; `page` includes `core`, not
// `console`.
export function shareOfScript(profile) {
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const callers = new Map();
  for (const node of profile.nodes) {
    for (const child of node.children ?? []) callers.set(child, node);
  }
  const share = { page: 0, core: 0, console: 0, three: 0, runtime: 0, other: 0 };
  profile.samples.forEach((id, i) => {
    let node = nodes.get(id);
    while (isBuiltIn(node.callFrame) && callers.has(node.id)) node = callers.get(node.id);
    if (isBuiltIn(node.callFrame)) return; // idle, the program itself, the garbage collector
    const kind = kindOf(node.callFrame);
    const ms = profile.timeDeltas[i] / 1000;
    share[kind] += ms;
    if (kind === 'core') share.page += ms;
  });
  return share;
}
