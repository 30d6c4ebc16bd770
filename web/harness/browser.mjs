// What the browser tests and the page benchmark share: the assembled site served on a free
// loopback port, Debian's chromium, pages whose console is collected, and the test seams the
// page offers (a WebXR that reports AR, a scripted permission).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../tools/serve.mjs';

const repoDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const siteDir = process.env.SITEWALK_SITE ?? join(repoDir, 'build-web/site');

// The visitor stands in the zone 477fd421dc.
export const kSite = { latitude: 44.4971504, longitude: 11.2776203, accuracy: 10 };

// A phone-sized viewport.
export const kPhone = {
  viewport: { width: 412, height: 915 },
  deviceScaleFactor: 2.625,
  isMobile: true,
  hasTouch: true,
};

// This machine has no network: nothing in the browser should try to reach one.
const kChromiumArgs = ['--disable-background-networking', '--disable-component-update',
                       '--disable-sync', '--no-first-run'];

function chromiumPath() {
  if (existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('chromium not found: apt-get install -y chromium');
  }
}

// How the tests launch chromium.
export const launchOptions = () => ({
  executablePath: chromiumPath(), headless: true, args: kChromiumArgs,
});

// Starts the server (the assembled site, unless a listening `server` is given) and the browser;
// `close()` stops both.
export async function startBrowser(server = null) {
  if (!server && !existsSync(join(siteDir, 'sitewalk_web.wasm'))) {
    throw new Error(`no site in ${siteDir}: run node web/tools/assemble.mjs first`);
  }
  server ??= await serve(siteDir, 0);
  const browser = await chromium.launch(launchOptions());
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin,
    browser,
    newPage: (options) => newPage(browser, origin, options),
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    },
  };
}

// Runs in the page before its own code: a WebXR that offers immersive AR, for the flows that need
// the AR button (headless chromium has no AR device).
function fakeArSupport() {
  Object.defineProperty(navigator, 'xr', {
    configurable: true,
    value: { isSessionSupported: async (mode) => mode === 'immersive-ar' },
  });
}

// Runs in the page: the permission seam, answering requests from a script. A grant makes the state
// "granted"; a refusal for good makes it "denied"; a plain refusal leaves it as it was; "failed"
// rejects the request.
function scriptedPermission({ state, answers }) {
  let current = state;
  const queue = [...answers];
  window.__sitewalkPermissions = {
    state: () => current,
    async request() {
      const answer = queue.shift() ?? 'denied';
      if (answer === 'failed') throw new Error('the request failed');
      if (answer === 'granted') current = 'granted';
      if (answer === 'denied-forever') current = 'denied';
      return answer;
    },
  };
}

// Runs in the page: a Geolocation whose watches hear only what the test says, through
// window.__geolocation: fix(coords) to every watch (and to those started later), error(code), and
// how many watches were ever started and are running.
function scriptedGeolocation() {
  const watches = new Map();
  let started = 0;
  let last = null;
  const position = (coords) => ({
    coords: { altitude: null, altitudeAccuracy: null, ...coords }, timestamp: Date.now(),
  });
  Object.defineProperty(navigator, 'geolocation', {
    configurable: true,
    value: {
      getCurrentPosition(success, failure) {
        if (last) setTimeout(() => success(last));
        else setTimeout(() => failure({ code: 3, message: '' }));
      },
      watchPosition(success, failure) {
        started += 1;
        watches.set(started, { success, failure });
        if (last) setTimeout(() => success(last));
        return started;
      },
      clearWatch(id) { watches.delete(id); },
    },
  });
  window.__geolocation = {
    fix(coords) {
      last = position(coords);
      for (const { success } of watches.values()) success(last);
    },
    error(code) {
      for (const { failure } of watches.values()) failure({ code, message: '' });
    },
    watches: () => ({ started, running: watches.size }),
  };
}

// Options: arSupported (fake WebXR), grant (geolocation granted in the context), geolocation
// state 'denied' set through the browser (deniedByBrowser), permission ({state, answers}: the
// scripted seam), scriptedGeolocation (the Geolocation above in place of the browser's),
// initScripts (functions run before the page's code), query (URL search).
async function newPage(browser, origin, {
  arSupported = false, grant = false, deniedByBrowser = false, permission = null,
  scriptedGeolocation: scripted = false, initScripts = [], query = '',
} = {}) {
  const context = await browser.newContext({
    ...kPhone,
    geolocation: kSite,
    ...(grant ? { permissions: ['geolocation'] } : {}),
  });
  if (arSupported) await context.addInitScript(fakeArSupport);
  if (permission) await context.addInitScript(scriptedPermission, permission);
  if (scripted) await context.addInitScript(scriptedGeolocation);
  for (const script of initScripts) await context.addInitScript(script);
  const page = await context.newPage();
  if (deniedByBrowser) await denyGeolocation(browser, context, page);
  return watch(context, page, `${origin}/${query}`);
}

// A session on `page`: its console and its failures collected from now on.
function watch(context, page, url) {
  const messages = [];
  const problems = [];
  page.on('console', (message) => messages.push({ type: message.type(), text: message.text() }));
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });

  const session = {
    page,
    context,
    url,
    // The app's log so far: the text of every console.log line, in order.
    lines: () => messages.filter(({ type }) => type === 'log').map(({ text }) => text),
    // Everything on the console or in the page that is not a log line of the app.
    problems: () => [
      ...messages.filter(({ type }) => type !== 'log').map(({ type, text }) => `${type}: ${text}`),
      ...problems,
    ],
    forgetLines: () => { messages.length = 0; },
    open: () => page.goto(session.url),
    async waitForLines(count, timeout = 10000) {
      await waitUntil(() => session.lines().length >= count, timeout,
                      () => `${count} log lines, got:\n${session.lines().join('\n')}`);
      return session.lines();
    },
    async waitForLine(pattern, timeout = 10000) {
      await waitUntil(() => session.lines().some((line) => matches(line, pattern)), timeout,
                      () => `a line ${pattern}, got:\n${session.lines().join('\n')}`);
      return session.lines();
    },
    async waitForProblem(pattern, timeout = 10000) {
      await waitUntil(() => session.problems().some((problem) => pattern.test(problem)), timeout,
                      () => `a problem ${pattern}, got:\n${session.problems().join('\n')}`);
    },
    // Another page (tab) of the same browser context, at the same address, not yet opened.
    newTab: async () => watch(context, await context.newPage(), url),
    close: () => context.close(),
  };
  return session;
}

// Sets the page's geolocation permission to "denied", which the context's own permission list
// cannot do; the browser needs the id of the page's context for it. The setting lasts only as
// long as the browser session that made it, so that session is left open.
async function denyGeolocation(browser, context, page) {
  const pageSession = await context.newCDPSession(page);
  const { targetInfo } = await pageSession.send('Target.getTargetInfo');
  const browserSession = await browser.newBrowserCDPSession();
  await browserSession.send('Browser.setPermission', {
    permission: { name: 'geolocation' },
    setting: 'denied',
    browserContextId: targetInfo.browserContextId,
  });
  await pageSession.detach();
}

export function matches(line, pattern) {
  return pattern instanceof RegExp ? pattern.test(line) : line === pattern;
}

// The lines equal the expected ones, each a text or a RegExp for a line with a varying part (the
// time of a fix); a mismatch shows both lists.
export function assertLines(lines, expected) {
  const shown = lines.map((line, i) => (matches(line, expected[i]) ? expected[i] : line));
  assert.deepEqual(shown, expected);
}

async function waitUntil(condition, timeout, describe) {
  const end = Date.now() + timeout;
  while (!condition()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${describe()}`);
    await new Promise((done) => setTimeout(done, 20));
  }
}
