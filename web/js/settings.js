// The settings store, on localStorage. The browser may refuse a write (quota, storage blocked) or
// any access at all (localStorage itself throws in some private modes and sandboxed frames):
// a refused read is "never written", a refused write is reported to the core as false.

export function settingsGet(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function settingsSet(key, value) {
  try {
    localStorage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}
