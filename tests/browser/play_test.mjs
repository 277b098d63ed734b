// The web build in headless Chromium on a phone-sized touch screen with phones' rule for sound:
// the splash, the menu, a touch on Play, the back button, a hidden page, two tabs, an autoplayed stage, a
// closed and reopened tab that keeps the progress and the install key, cleared site data, a
// browser whose IndexedDB fails, downloads that fail, the bytes of a first and a second visit,
// a start without a network, a new version on the server, the page served by frostingline-server,
// the frame rate at 3x and a phone turned sideways.
// Usage: node play_test.mjs SITE_DIR [SCREENSHOT_DIR]; FROSTINGLINE_SERVER names the game-services
// server's program, which then serves the page too.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { kLandscape, launchBrowser, openGame, serveSite, sleep, touch, waitUntil } from './browser.mjs';

const site = process.argv[2];
const screenshots = process.argv[3];
assert.ok(site, 'usage: node play_test.mjs SITE_DIR [SCREENSHOT_DIR]');

// The play button's centre on the main menu, in CSS pixels of the 390 x 844 screen.
const kPlay = { x: 195, y: 420 };
const kTrace = ['--trace', '-', '--seed', '7'];
const kMiB = 1 << 20;

// The web build writes a save inside the frame that asks for it: a failure is traced at once.
function assertNoSaveFailed(game) {
  assert.ok(!game.lines.some((line) => line.includes('"event":"save_failed"')), 'the save was written');
}
const soundState = (game) => game.page.evaluate(() => Module.SDL2?.audioContext?.state);
// A look at the page that is not a touch: puppeteer's evaluate counts as one, after which a
// page may start its sound.
async function peek(game, probe) {
  const { result, exceptionDetails } = await game.cdp.send('Runtime.evaluate', {
    expression: `(${probe})()`, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(`the page: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
  return result.value;
}
const waitForSound = (game) => game.waitFor(() => Module.SDL2?.audioContext?.state === 'running' || undefined, 'running sound');
const isMenu = (e) => e.event === 'state' && e.state === 'MENU';

// The screen as shown, summed up: the mean of each colour channel over the rows of eight bands
// (a picture drawn at the wrong size or place moves them). The page's own image decoder reads the
// screenshot back.
async function screenColours(game) {
  const png = await game.page.screenshot({ encoding: 'base64' });
  return game.page.evaluate(async (png) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const context = new OffscreenCanvas(image.width, image.height).getContext('2d');
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    const bands = Array.from({ length: 8 }, () => [0, 0, 0]);
    for (let i = 0; i < data.length; i += 4) {
      const band = bands[Math.floor((i / 4 / image.width) * 8 / image.height)];
      for (let c = 0; c < 3; ++c) band[c] += data[i + c];
    }
    const perBand = (image.width * image.height) / 8;
    return bands.map((band) => band.map((sum) => sum / perBand));
  }, png);
}

// Tabs opened by a test, closed after it also where it failed: a tab left open holds the game.
const opened = [];
async function open(...args) {
  const game = await openGame(...args);
  opened.push(game);
  return game;
}
async function closeLeftOpen() {
  for (const game of opened.splice(0)) if (!game.page.isClosed()) await game.page.close().catch(() => {});
}

// frostingline-server serving `dir` as its web root on a free port of 127.0.0.1, its data in a
// folder of its own; resolves to { url, close() }.
function startServer(program, dir) {
  const data = mkdtempSync(path.join(tmpdir(), 'frostingline-server-'));
  const server = spawn(program, ['--listen', '127.0.0.1:0', '--data', data, '--web-root', dir],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const close = () => new Promise((done) => {
    server.once('exit', done);
    if (server.exitCode !== null || !server.kill()) done();
  }).then(() => rmSync(data, { recursive: true, force: true }));
  return new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`${program} ended (${code}) before it listened`)));
    server.stdout.on('data', (text) => {
      const port = /listening on 127\.0\.0\.1:(\d+)/.exec(String(text));
      if (port) resolve({ url: `http://127.0.0.1:${port[1]}/`, close });
    });
  });
}

// Until the page's service worker keeps everything the page needs.
function waitForOfflineCopy(game) {
  return game.waitFor(async () => {
    const worker = await navigator.serviceWorker.getRegistration();
    if (!worker?.active) return undefined;
    const names = await caches.keys();
    return names.length ? names : undefined;
  }, 'service worker with its cache', 60_000);
}

test('the game in a phone browser', { timeout: 600_000 }, async (t) => {
  const server = await serveSite(site);
  const profile = mkdtempSync(path.join(tmpdir(), 'frostingline-chromium-'));
  const browser = await launchBrowser(profile);
  t.after(async () => {
    await browser.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
  });
  t.afterEach(closeLeftOpen);

  let installKey;
  await t.test('the first touch, on Play, starts a run with sound in full screen; hiding pauses and stores it; sound comes back with the page', async () => {
    const game = await open(browser, server.url, kTrace);
    await game.waitForTrace(isMenu);
    if (screenshots) await game.page.screenshot({ path: path.join(screenshots, 'web_menu_en.png') });
    const canvas = await peek(game, () => {
      const c = document.getElementById('canvas');
      return { ratio: [c.width / c.clientWidth, c.height / c.clientHeight], css: [c.clientWidth, c.clientHeight],
               safe: Module.safeArea() };
    });
    assert.deepEqual(canvas.css, [390, 844], 'the canvas fills the screen');
    const [r] = canvas.ratio;
    assert.ok(r >= 1.5 && r <= 3 && canvas.ratio[1] === r, `drawn at ${canvas.ratio} pixels a page pixel`);
    assert.deepEqual(canvas.safe, [0, 47 * r, 390 * r, 763 * r],
                     'the safe area leaves out the notch and the home bar, in canvas pixels');
    await sleep(500);  // frames after the menu's first, which would open the sound after a touch
    const before = await peek(game, () => [navigator.userActivation.hasBeenActive, Module.SDL2?.audioContext?.state ?? 'none']);
    assert.deepEqual(before, [false, 'none'], 'the page untouched, no sound is opened');

    await touch(game.page, kPlay);
    await game.waitForTrace((e) => e.event === 'state' && e.state === 'ARCADE');
    await waitForSound(game);
    await game.waitFor(() => (document.fullscreenElement ? true : undefined), 'full screen');

    const other = await game.hide();
    await game.waitForTrace((e) => e.event === 'state' && e.state === 'PAUSED');
    await game.waitForTrace((e) => e.event === 'save');
    await game.waitForStoredSave();
    assertNoSaveFailed(game);  // a hidden page gets no frames: stored on hiding
    await game.page.evaluate(() => Module.SDL2.audioContext.suspend());  // as a phone does to a hidden page
    await other.close();
    await game.page.bringToFront();
    await waitForSound(game);
    installKey = await game.installKey();
    assert.match(installKey.deviceId, /^[0-9a-f]{32}$/);
    assert.ok(installKey.scrambled, 'the save file holds the install key');

    assert.deepEqual(game.errors, [], 'nothing on the console is an error');
    assert.ok(!server.requests.some((p) => p.startsWith('/v1/')), 'no game-services request without services');
    await game.close();
  });

  await t.test('the back button pauses a run and leaves the page only from the main menu', async () => {
    const game = await open(browser, server.url, kTrace);
    await game.waitForTrace(isMenu);
    const address = game.page.url();
    await touch(game.page, kPlay);
    await game.waitForTrace((e) => e.event === 'run_start');
    // The first stage opens with the tutorial's popup: back closes it, the next back pauses.
    const paused = () => game.trace.some((e) => e.event === 'state' && e.state === 'PAUSED');
    for (let press = 0; press < 4 && !paused(); ++press) {
      await game.page.goBack();
      await sleep(700);
      assert.equal(game.page.url(), address, 'the page stays');
    }
    assert.ok(paused(), 'back paused the run');
    await game.close();

    const menu = await open(browser, server.url, kTrace);
    await menu.waitForTrace(isMenu);
    await touch(menu.page, { x: 20, y: 60 });  // nowhere in particular: the browser counts a touch
    await menu.page.goBack().catch(() => {});
    await waitUntil(() => (menu.page.url() === 'about:blank' ? true : undefined), 'the page left');
    await menu.close();
  });

  await t.test('two tabs: one plays at a time, the other offers to play there, and no stale save is written', async () => {
    const first = await open(browser, server.url, kTrace);
    await first.waitForTrace(isMenu);
    const second = await open(browser, server.url, [...kTrace, '--autoplay']);
    await second.waitForMessage('open in another tab');
    assert.equal(await second.button(), 'Play here');
    assert.equal(second.trace.length, 0, 'the second tab waits');

    await touch(second.page, '#action');
    await first.waitForMessage('open in another tab');
    assert.equal(await first.button(), 'Play here');
    await second.waitForTrace((e) => e.event === 'run_start');
    if (screenshots) {
      await second.page.bringToFront();
      await sleep(8000);  // cakes on the belt, cream flying
      await second.page.screenshot({ path: path.join(screenshots, 'web_run_en.png') });
    }
    const end = await second.waitForTrace((e) => e.event === 'run_end', 120_000);
    assert.equal(end.result, 'level_done');
    await second.waitForTrace((e) => e.event === 'save');
    await second.waitForStoredSave();
    assertNoSaveFailed(second);

    // The first tab, left on the menu at stage 0, is hidden and shown again: it writes nothing.
    const other = await first.hide();
    await other.close();
    await first.page.bringToFront();
    await sleep(500);
    await second.waitForStoredSave();

    await touch(first.page, '#action');  // and takes the game back, with the progress
    await first.waitForTrace(isMenu);
    await second.waitForMessage('open in another tab');
    await touch(first.page, kPlay);
    const start = await first.waitForTrace((e) => e.event === 'run_start');
    assert.ok(start.level >= 1, `the run starts past the stage the other tab won, at ${start.level}`);
    assert.deepEqual([...first.errors, ...second.errors], []);
    await first.close();
    await second.close();
  });

  await t.test('without Web Locks a tab never writes over a save another tab stored since it read', async () => {
    const noLocks = { beforeLoad: () => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }) };
    const stale = await open(browser, server.url, kTrace, noLocks);
    await stale.waitForTrace(isMenu);
    await stale.waitForStoredSave();  // the second tab reads what the first has stored
    const fresh = await open(browser, server.url, kTrace, noLocks);
    await fresh.waitForTrace(isMenu);
    await fresh.page.bringToFront();
    await touch(fresh.page, kPlay);
    await fresh.waitForTrace((e) => e.event === 'run_start');
    const away = await fresh.hide();  // a run paused and stored: newer than what the first tab read
    await fresh.waitForTrace((e) => e.event === 'state' && e.state === 'PAUSED');
    await fresh.waitForStoredSave();
    await away.close();

    await stale.page.bringToFront();
    const other = await stale.hide();  // the first tab saves on hiding, and must not store it
    await stale.waitForLine((line) => line.includes('another tab stored newer progress'));
    await other.close();
    await stale.waitForMessage('played in another tab');
    assert.equal(await stale.button(), 'Play here');
    await fresh.waitForStoredSave();
  });

  await t.test('a closed tab opened again keeps the progress and the install key', async () => {
    const game = await open(browser, server.url, kTrace);
    await game.waitForTrace(isMenu);
    assert.deepEqual(await game.installKey(), installKey);
    // A page cannot close itself: Escape on the menu leaves the player there.
    await game.page.keyboard.press('Escape');
    await touch(game.page, kPlay);
    const start = await game.waitForTrace((e) => e.event === 'run_start');
    assert.ok(start.level >= 1, `the next run starts past the stage done, at ${start.level}`);
    await game.close();
  });

  await t.test('site data cleared during a run: the next save opens the database again', async () => {
    const game = await open(browser, server.url, kTrace);
    await game.waitForTrace(isMenu);
    await touch(game.page, kPlay);
    await game.waitForTrace((e) => e.event === 'run_start');
    await game.cdp.send('Storage.clearDataForOrigin', { origin: new URL(server.url).origin, storageTypes: 'indexeddb' });
    const other = await game.hide();
    await game.waitForTrace((e) => e.event === 'save');
    await game.waitForStoredSave();
    assert.ok(!game.lines.some((line) => line.includes('cannot store the progress')), game.lines.join('\n'));
    await other.close();
    await game.close();
  });

  await t.test('where IndexedDB fails the game says so and starts all the same', async () => {
    const game = await open(browser, server.url, kTrace, { beforeLoad: () => {
      IDBFactory.prototype.open = () => { throw new Error('storage is off'); };
    } });
    await game.waitForLine((line) => line.startsWith('save folder: cannot read the progress'));
    await game.waitForTrace(isMenu);
    await touch(game.page, kPlay);
    await game.waitForTrace((e) => e.event === 'run_start');
    const stored = game.waitForLine((line) => line.startsWith('save folder: cannot store the progress'));
    const other = await game.hide();
    await stored;
    await other.close();
    await game.close();
  });

  await t.test('the page rasterizes the art, and where it cannot the game draws the same menu itself', async () => {
    const drawnByPage = await open(browser, server.url, kTrace);
    await drawnByPage.waitForTrace(isMenu);
    await drawnByPage.waitFor(() => (Module.svgArt && !Module.svgArtDecoding) || undefined, 'the pictures loaded');
    const decoded = await drawnByPage.page.evaluate(() => [...(Module.svgArt?.values() ?? [])].map((image) => image !== null));
    assert.ok(decoded.length > 0 && decoded.every(Boolean), 'the page loaded every picture');
    await sleep(1000);  // past the menu's entrance
    const pageColours = await screenColours(drawnByPage);
    await drawnByPage.close();

    // Each way the page may refuse, and how the test sees that it did.
    const refusals = {
      'images that never load': {
        beforeLoad: () => {
          Object.defineProperty(HTMLImageElement.prototype, 'src', {
            set() { setTimeout(() => this.dispatchEvent(new Event('error')), 0); } });
        },
        refused: (game) => game.page.evaluate(() => Module.svgArt.size === 0),
      },
      'a canvas that cannot be read back': {
        beforeLoad: () => {
          CanvasRenderingContext2D.prototype.getImageData = () => { throw new DOMException('no', 'SecurityError'); };
        },
        refused: (game) => game.lines.some((line) => line.startsWith('The page cannot draw the art')),
      },
    };
    for (const [refusal, { beforeLoad, refused }] of Object.entries(refusals)) {
      const drawnByGame = await open(browser, server.url, kTrace, { beforeLoad });
      await drawnByGame.waitForTrace(isMenu);
      await sleep(1000);
      const gameColours = await screenColours(drawnByGame);
      assert.ok(await refused(drawnByGame), `${refusal}: the page refused`);
      assert.deepEqual(drawnByGame.errors, [], refusal);
      await drawnByGame.close();
      pageColours.forEach((band, i) => band.forEach((value, c) => {
        assert.ok(Math.abs(value - gameColours[i][c]) < 3,
                  `${refusal}: band ${i}, channel ${c}: ${value.toFixed(1)} drawn by the page, ${gameColours[i][c].toFixed(1)} by the game`);
      }));
    }
  });

  await t.test("the splash, the game's name and cake, is the page's first paint and needs no script; the game's files are asked for after it", async () => {
    const bare = await browser.newPage();
    try {
      await bare.setJavaScriptEnabled(false);
      await bare.goto(server.url);
      const splash = await bare.evaluate(() => ({ title: document.getElementById('title').textContent,
                                                  shown: document.getElementById('title').checkVisibility(),
                                                  cake: document.getElementById('cake').getBoundingClientRect().width }));
      assert.deepEqual(splash, { title: 'Frosting Line', shown: true, cake: 96 }, 'drawn from the markup alone');
    } finally {
      await bare.close();
    }

    const game = await open(browser, server.url, kTrace, { beforeLoad: () => {
      window.largestPaints = [];
      new PerformanceObserver((list) => window.largestPaints.push(...list.getEntries().map((e) => e.element?.id)))
        .observe({ type: 'largest-contentful-paint', buffered: true });
    } });
    await game.waitForTrace(isMenu);
    const page = await game.page.evaluate(() => ({
      largest: window.largestPaints,
      painted: performance.getEntriesByName('first-contentful-paint')[0].startTime,
      asked: performance.getEntriesByType('resource').filter((r) => /frostingline\.[0-9a-f]+\./.test(r.name))
        .map((r) => r.startTime),
      splashUp: !document.getElementById('status').hidden,
    }));
    assert.deepEqual(page.largest, ['title'], "the largest paint is the game's name");
    assert.equal(page.asked.length, 3, 'the program, its code and its pictures');
    assert.ok(page.asked.every((at) => at >= page.painted), `files asked for at ${page.asked}, the splash painted at ${page.painted}`);
    assert.equal(page.splashUp, false, 'the game draws itself once its first frame is up');
    await game.close();
  });

  await t.test('a download that fails is named, and Retry starts the game', async (each) => {
    for (const [ext, what] of [['.js', 'program'], ['.wasm', 'code'], ['.data', 'pictures']]) {
      await each.test(ext, async () => {
        const context = await browser.createBrowserContext();
        try {
          const game = await open(context, server.url, kTrace, { beforeOpen: async (page, cdp) => {
            await cdp.send('Network.enable');
            await cdp.send('Network.setBlockedURLs', { urls: [`*frostingline.*${ext}`] });
          } });
          const message = await game.waitForMessage('did not download');
          assert.match(message, new RegExp(`game's ${what} \\(frostingline\\.[0-9a-f]{8,}\\${ext}\\)`));
          assert.equal(await game.button(), 'Retry');
          await sleep(1000);
          assert.equal(await game.waitForMessage('did not download'), message, 'the message stays');
          await game.cdp.send('Network.setBlockedURLs', { urls: [] });
          await touch(game.page, '#action');
          // The reload is a new document: its trace is read afresh.
          await waitUntil(() => (game.lines.some((line) => line.includes('"state":"MENU"')) ? true : undefined),
                          'the menu after Retry');
        } finally {
          await context.close();
        }
      });
    }
  });

  await t.test('the bytes of a first and a second visit, the menu at 1.6 Mbit/s, and a start without a network', async () => {
    const own = await serveSite(site);  // an origin of its own: its service worker and caches are this test's
    const context = await browser.createBrowserContext();
    try {
      const first = await open(context, own.url, kTrace);
      await first.waitForTrace(isMenu);
      const toMenu = own.sent;
      await waitForOfflineCopy(first);
      const firstVisit = own.sent;
      await first.close();

      const before = own.sent;
      const second = await open(context, own.url, kTrace);
      await second.waitForTrace(isMenu);
      await sleep(2000);
      const secondVisit = own.sent - before;
      await second.close();
      console.log(`bytes sent: ${toMenu} to the menu of a first visit, ${firstVisit} in all with the sounds ` +
                  `and the offline copy; ${secondVisit} for a second visit`);
      assert.ok(toMenu <= 2 * kMiB, `${toMenu} bytes to the menu`);
      assert.ok(secondVisit <= 0.2 * kMiB, `${secondVisit} bytes for a second visit`);

      await own.close();
      const offline = await open(context, own.url, kTrace);
      await offline.waitForTrace(isMenu);
      await sleep(1000);  // the menu's song and cakes in place
      if (screenshots) await offline.page.screenshot({ path: path.join(screenshots, 'web_offline_en.png') });
      await touch(offline.page, kPlay);
      await offline.waitForTrace((e) => e.event === 'run_start');
      await offline.close();
    } finally {
      await context.close();
      await own.close();
    }

    // A phone on a slow network: the time to the menu is reported, not held to.
    const slow = await serveSite(site);
    const cold = await browser.createBrowserContext();
    try {
      const started = Date.now();
      const game = await open(cold, slow.url, kTrace, { beforeOpen: async (page, cdp) => {
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
          downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
      } });
      await game.waitForTrace(isMenu, 120_000);
      console.log(`the menu at 1.6 Mbit/s and 150 ms: ${((Date.now() - started) / 1000).toFixed(1)} s, ` +
                  `${slow.sent} bytes sent by then`);
      await game.close();
    } finally {
      await cold.close();
      await slow.close();
    }
  });

  await t.test('a new version waits while a tab plays the old one and takes over at the next start', async () => {
    const copy = mkdtempSync(path.join(tmpdir(), 'frostingline-site-'));
    cpSync(site, copy, { recursive: true });
    const own = await serveSite(copy);
    const context = await browser.createBrowserContext();
    const cachesOf = (game) => game.page.evaluate(() => caches.keys());
    try {
      const first = await open(context, own.url, kTrace);
      await first.waitForTrace(isMenu);
      const [oldCache] = await waitForOfflineCopy(first);
      await first.close();
      const playing = await open(context, own.url, kTrace);
      await playing.waitForTrace(isMenu);
      await touch(playing.page, kPlay);
      await playing.waitForTrace((e) => e.event === 'run_start');

      // A new build on the server: another version of the worker (its files are the same here).
      const worker = path.join(copy, 'sw.js');
      writeFileSync(worker, readFileSync(worker, 'utf8').replace(/"version":"([0-9a-f]+)"/, '"version":"$1ab"'));
      rmSync(worker + '.br');
      rmSync(worker + '.gz');
      await playing.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      // The install fetches the whole build beside a tab that plays: on a loaded machine that
      // takes longer than a step's usual bound.
      await playing.waitFor(() => navigator.serviceWorker.getRegistration()
        .then((r) => (r.waiting ? true : undefined)), 'the new version installed and waiting', 60_000);
      assert.deepEqual((await cachesOf(playing)).filter((name) => name === oldCache), [oldCache],
                       'the playing tab keeps its version');
      assert.equal(await playing.page.evaluate(() => Module.calledRun && !document.getElementById('canvas').classList.contains('away')),
                   true, 'the run goes on');
      await playing.close();

      const next = await open(context, own.url, kTrace);
      await next.waitForTrace(isMenu);
      await next.waitFor(() => caches.keys().then((names) => (names.length === 1 && names[0].endsWith('ab') ? true : undefined)),
                         'the new version in charge, the old one gone');
    } finally {
      await context.close();
      await own.close();
      rmSync(copy, { recursive: true, force: true });
    }
  });

  const program = process.env.FROSTINGLINE_SERVER;
  await t.test('frostingline-server serves the page as it expects: compressed, hashed files kept, the page revalidated',
               { skip: program && existsSync(program) ? false : 'FROSTINGLINE_SERVER names no program' }, async () => {
    const own = await startServer(program, site);
    const context = await browser.createBrowserContext();
    try {
      const sent = new Map();
      const game = await open(context, own.url, kTrace, { beforeOpen: (page) => page.on('response', (response) => {
        sent.set(new URL(response.url()).pathname, response.headers());
      }) });
      await game.waitForTrace(isMenu);
      const headersOf = (pattern) => [...sent].find(([name]) => pattern.test(name))?.[1];
      for (const [pattern, type] of [[/\.wasm$/, 'application/wasm'], [/\.data$/, 'application/octet-stream'],
                                     [/frostingline\.[0-9a-f]+\.js$/, 'text/javascript']]) {
        const headers = headersOf(pattern);
        assert.ok(headers, `the page asked for ${pattern}`);
        assert.equal(headers['content-encoding'], 'br', `${pattern} is sent in Brotli`);
        assert.match(headers['content-type'], new RegExp(`^${type}`));
        assert.match(headers['cache-control'], /immutable/);
      }
      assert.match(headersOf(/^\/$/)['cache-control'], /no-cache/);
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
      await own.close();
    }
  });

  await t.test('the frame rate at 3x over 10 s of an autoplayed run (reported)', async () => {
    const game = await open(browser, server.url, [...kTrace, '--autoplay']);
    await game.waitForTrace((e) => e.event === 'run_start');
    await game.page.evaluate(() => Module.frameStats());
    await sleep(10_000);
    const stats = await game.page.evaluate(() => Module.frameStats());
    console.log(`frames at 3x: ${(stats.frames / stats.seconds).toFixed(1)} a second over ${stats.seconds.toFixed(1)} s, ` +
                `the game's own work ${stats.meanMs.toFixed(2)} ms a frame (worst ${stats.worstMs.toFixed(2)}), ` +
                `drawn at ${stats.drawRatio} pixels a page pixel`);
    await game.close();
  });

  await t.test('turned sideways the kitchen wall fills the sides; a notch moved without a resize lays the game out again', async () => {
    const game = await open(browser, server.url, kTrace, { screen: kLandscape,
                                                               insets: { top: 0, bottom: 21, left: 0, right: 0 } });
    await game.waitForTrace(isMenu);
    const css = await game.page.evaluate(() => [canvas.clientWidth, canvas.clientHeight]);
    assert.deepEqual(css, [844, 390], 'the canvas fills the wide screen');
    await sleep(1000);
    if (screenshots) await game.page.screenshot({ path: path.join(screenshots, 'web_landscape_en.png') });
    await game.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, bottom: 21, left: 47, right: 47 } });
    // In canvas pixels, at whatever resolution the game draws by then: clear of the left notch.
    await game.waitForLine((line) => /^\[window\] safe area now [1-9]/.test(line));
    await game.close();
  });
});
