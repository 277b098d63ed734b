// The web build in headless Chromium on a phone-sized touch screen: the menu, a touch on Play,
// a hidden page, an autoplayed stage, a closed and reopened tab that keeps the progress and the
// install key, and a browser whose IndexedDB fails. Usage: node play_test.mjs SITE_DIR [SCREENSHOT_DIR]
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { launchBrowser, openGame, serveSite, sleep, touch } from './browser.mjs';

const site = process.argv[2];
const screenshots = process.argv[3];
assert.ok(site, 'usage: node play_test.mjs SITE_DIR [SCREENSHOT_DIR]');

// The play button's centre on the main menu, in CSS pixels of the 390 x 844 screen.
const kPlay = { x: 195, y: 420 };
const kTrace = ['--trace', '-', '--seed', '7'];

// The web build writes a save inside the frame that asks for it: a failure is traced at once.
function assertNoSaveFailed(game) {
  assert.ok(!game.lines.some((line) => line.includes('"event":"save_failed"')), 'the save was written');
}

test('the game in a phone browser', { timeout: 240_000 }, async (t) => {
  const server = await serveSite(site);
  const profile = mkdtempSync(path.join(tmpdir(), 'frostingline-chromium-'));
  const browser = await launchBrowser(profile);
  t.after(async () => {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  });

  let installKey;
  await t.test('the first touch, on Play, starts a run with sound in full screen; hiding pauses and stores it', async () => {
    const game = await openGame(browser, server.url, kTrace);
    await game.waitForTrace((e) => e.event === 'state' && e.state === 'MENU');
    if (screenshots) await game.page.screenshot({ path: path.join(screenshots, 'web_menu_en.png') });
    const canvas = await game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
    });
    assert.deepEqual(canvas, { width: 1170, height: 2532, cssWidth: 390, cssHeight: 844 },
                     'the canvas fills the screen at the device pixel ratio');
    assert.deepEqual(await game.page.evaluate(() => Module.safeArea()), [0, 141, 1170, 2289],
                     'the safe area leaves out the notch and the home bar, in canvas pixels');

    await touch(game.page, kPlay);
    await game.waitForTrace((e) => e.event === 'state' && e.state === 'ARCADE');
    // Browsers hold sound back until a touch; the first one lets it play.
    await game.waitFor(() => Module.SDL2?.audioContext?.state === 'running' || undefined, 'running sound');
    await game.waitFor(() => (document.fullscreenElement ? true : undefined), 'full screen');

    const other = await game.hide();
    await game.waitForTrace((e) => e.event === 'state' && e.state === 'PAUSED');
    await game.waitForTrace((e) => e.event === 'save');
    await game.waitForStoredSave();
    assertNoSaveFailed(game);  // a hidden page gets no frames: stored on hiding
    await other.close();
    installKey = await game.installKey();
    assert.match(installKey.deviceId, /^[0-9a-f]{32}$/);
    assert.ok(installKey.scrambled, 'the save file holds the install key');
    await game.close();
  });

  await t.test('an autoplayed stage ends with the stage done', async () => {
    const game = await openGame(browser, server.url, [...kTrace, '--autoplay']);
    await game.waitForTrace((e) => e.event === 'run_start');
    if (screenshots) {
      await sleep(8000);  // cakes on the belt, cream flying
      await game.page.screenshot({ path: path.join(screenshots, 'web_run_en.png') });
    }
    const end = await game.waitForTrace((e) => e.event === 'run_end', 120_000);
    assert.equal(end.result, 'level_done');
    await game.waitForTrace((e) => e.event === 'save');
    await game.waitForStoredSave();
    assertNoSaveFailed(game);
    await game.close();
  });

  await t.test('a closed tab opened again keeps the progress and the install key', async () => {
    const game = await openGame(browser, server.url, kTrace);
    await game.waitForTrace((e) => e.event === 'state' && e.state === 'MENU');
    assert.deepEqual(await game.installKey(), installKey);
    // A page cannot close itself: Escape on the menu leaves the player there.
    await game.page.keyboard.press('Escape');
    await touch(game.page, kPlay);
    const start = await game.waitForTrace((e) => e.event === 'run_start');
    assert.ok(start.level >= 1, `the next run starts past the stage done, at ${start.level}`);
    await game.close();
  });

  await t.test('where IndexedDB fails the game says so and starts all the same', async () => {
    const game = await openGame(browser, server.url, kTrace, () => {
      IDBFactory.prototype.open = () => { throw new Error('storage is off'); };
    });
    await game.waitForLine((line) => line.startsWith('save folder: cannot read the progress'));
    await game.waitForTrace((e) => e.event === 'state' && e.state === 'MENU');
    await touch(game.page, kPlay);
    await game.waitForTrace((e) => e.event === 'run_start');
    const stored = game.waitForLine((line) => line.startsWith('save folder: cannot store the progress'));
    const other = await game.hide();
    await stored;
    await other.close();
    await game.close();
  });
});
