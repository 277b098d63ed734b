// Headless Chromium driving the web build: a static server on 127.0.0.1, a phone-sized touch
// screen, the game's trace read from the console.
import puppeteer from 'puppeteer-core';

export { serveSite } from './site_server.mjs';

const kWaitMs = 20_000;
// A phone's browser, as the page sees it.
const kAndroid = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                 'Chrome/126.0.0.0 Mobile Safari/537.36';
export const kPortrait = { width: 390, height: 844 };
export const kLandscape = { width: 844, height: 390 };

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Chromium with phones' rule for sound: none until the player touches the page.
export function launchBrowser(profile) {
  const args = ['--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run',
                '--autoplay-policy=document-user-activation-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
                            headless: true, userDataDir: profile, args });
}

// A real touch (no mouse events) at CSS pixel `at` (or the middle of the element `at` names),
// pressed and lifted.
export async function touch(page, at) {
  if (typeof at === 'string') {
    at = await page.$eval(at, (element) => {
      const box = element.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    });
  }
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  await sleep(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Resolves to what `find` gives once it gives something, polling.
export async function waitUntil(find, what, timeoutMs = kWaitMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const found = await find();
    if (found !== undefined) return found;
    if (Date.now() > deadline) throw new Error(`no ${what} within ${timeoutMs} ms`);
    await sleep(50);
  }
}

// Run in the page: true once IndexedDB holds the save file the game's folder holds, byte for byte.
// A database that is not there (cleared site data) is left for the game to make.
function saveIsStored() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onupgradeneeded = () => open.transaction.abort();
    open.onerror = () => resolve(undefined);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve(undefined);
        return;
      }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/data.bin');
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        db.close();
        const file = get.result?.contents ?? new Uint8Array();
        const stored = new Uint8Array(file.buffer, file.byteOffset, file.length);
        const inGame = Module.FS.readFile('/save/data.bin');
        const same = stored.length === inGame.length && stored.every((b, i) => b === inGame[i]);
        resolve(same || undefined);
      };
    };
  });
}

// The game's page with `args` on its command line, in a new tab (of `browser`, a browser or a
// browser context) of a phone at 3x, 390 x 844 upright unless `screen` says otherwise, whose
// notch and home bar take 47 and 34 CSS pixels (`insets`). `beforeLoad`, if given, runs in the
// page before any of its scripts; `beforeOpen(page, cdp)` before it is opened.
export async function openGame(browser, url, args, { beforeLoad, beforeOpen, screen = kPortrait,
                                                     insets = { top: 47, bottom: 34, left: 0, right: 0 } } = {}) {
  const page = await browser.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.setUserAgent(kAndroid);
  await page.setViewport({ ...screen, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  // Held open with the page: the override ends with the session.
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  const lines = [];
  const errors = [];
  const trace = [];
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    if (message.type() === 'error') errors.push(text);
    if (text.startsWith('{"frame":')) trace.push(JSON.parse(text));
  });
  if (beforeOpen) await beforeOpen(page, cdp);
  page.on('pageerror', (error) => {
    lines.push(`page error: ${error.message}`);
    errors.push(error.message);
  });
  const query = args.map((a) => 'arg=' + encodeURIComponent(a)).join('&');
  await page.goto(`${url}?${query}`);
  let seen = 0;  // each wait looks past what an earlier wait found
  return {
    page,
    cdp,
    lines,
    errors,
    trace,
    waitForLine(match, timeoutMs = kWaitMs) {
      return waitUntil(() => lines.find(match), 'such console line', timeoutMs);
    },
    async waitForTrace(match, timeoutMs = kWaitMs) {
      const index = await waitUntil(() => {
        const i = trace.findIndex((e, n) => n >= seen && match(e));
        return i >= 0 ? i : undefined;
      }, 'such trace line', timeoutMs).catch((error) => {
        throw new Error(`${error.message}; the console said:\n${lines.join('\n')}`);
      });
      seen = index + 1;
      return trace[index];
    },
    // What a phone does when the player switches away: another tab in front, this one hidden
    // and given no more frames. Resolves to that other tab.
    async hide() {
      const other = await browser.newPage();
      await other.bringToFront();
      return other;
    },
    // Until `probe`, run in the page, gives something.
    waitFor(probe, what, timeoutMs = kWaitMs) {
      return waitUntil(() => page.evaluate(probe), what, timeoutMs);
    },
    waitForStoredSave(timeoutMs = kWaitMs) {
      return this.waitFor(saveIsStored, 'save in IndexedDB', timeoutMs).catch((error) => {
        throw new Error(`${error.message}; the console said:\n${lines.join('\n')}`);
      });
    },
    // The text the page shows over the game, once it contains `part`.
    waitForMessage(part, timeoutMs = kWaitMs) {
      return waitUntil(() => page.evaluate((p) => {
        const box = document.getElementById('status');
        const text = document.getElementById('message').textContent;
        return !box.hidden && text.includes(p) ? text : undefined;
      }, part), `page message with "${part}"`, timeoutMs);
    },
    // The page's button over the game, if one is shown.
    button() {
      return page.evaluate(() => {
        const b = document.getElementById('action');
        return b.hidden ? null : b.textContent;
      });
    },
    // The device id and the install key as the save folder holds them.
    installKey() {
      return page.evaluate(() => {
        const FS = Module.FS;
        const deviceId = new TextDecoder().decode(FS.readFile('/save/device-id')).trim();
        // The key holds the device id, every UTF-16 unit XOR 0x02B6, in UTF-8: two bytes each.
        const scrambled = Array.from(deviceId, (c) => String.fromCharCode(c.charCodeAt(0) ^ 0x2b6)).join('');
        const needle = new TextEncoder().encode(scrambled);
        const save = FS.readFile('/save/data.bin');
        const at = save.findIndex((_, i) => needle.every((b, j) => save[i + j] === b));
        // Three sum digits before the id, four picks after it.
        const key = at < 6 ? null : Array.from(save.subarray(at - 6, at + needle.length + 8)).join(',');
        return { deviceId, scrambled: key };
      });
    },
    close: () => page.close(),
  };
}
