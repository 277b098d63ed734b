// The web build's download and speed: each file's size and gzip size (what a web server sends
// compressed), the time to the main menu and the game's frame time in headless Chromium.
// Usage: node web_stats.mjs SITE_DIR
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchBrowser, openGame, serveSite, sleep } from './browser.mjs';

const site = process.argv[2];
const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;

let total = 0;
for (const name of readdirSync(site).sort()) {
  const bytes = readFileSync(path.join(site, name));
  const compressed = gzipSync(bytes, { level: 9 }).length;
  total += compressed;
  console.log(`${name.padEnd(20)} ${kib(bytes.length).padStart(10)}  gzip ${kib(compressed).padStart(10)}`);
}
console.log(`${'first load'.padEnd(20)} ${''.padStart(10)}  gzip ${kib(total).padStart(10)}`);

const server = await serveSite(site);
const profile = mkdtempSync(path.join(tmpdir(), 'frostingline-chromium-'));
const browser = await launchBrowser(profile);
try {
  const started = Date.now();
  const game = await openGame(browser, server.url, ['--trace', '-', '--autoplay', '--seed', '7']);
  await game.waitForTrace((e) => e.event === 'state' && e.state === 'MENU');
  console.log(`to the main menu       ${Date.now() - started} ms`);
  await game.waitForTrace((e) => e.event === 'run_start');
  await game.page.evaluate(() => Module.frameStats());
  await sleep(5000);
  const stats = await game.page.evaluate(() => Module.frameStats());
  // The game's own work per frame; the rate also counts the browser drawing the page.
  console.log(`frame time             mean ${stats.meanMs.toFixed(2)} ms, worst ${stats.worstMs.toFixed(2)} ms ` +
              `in an autoplayed run; ${(stats.frames / stats.seconds).toFixed(0)} frames a second`);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
