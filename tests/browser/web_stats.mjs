// The web build's download and speed: each file's size and its Brotli copy's (what a server
// sends), the time to the main menu and the game's frame time in headless Chromium.
// Usage: node web_stats.mjs SITE_DIR
import { existsSync, mkdtempSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { launchBrowser, openGame, serveSite, sleep } from './browser.mjs';

const site = process.argv[2];
const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;

const sizes = { menu: 0, later: 0 };
for (const name of readdirSync(site, { recursive: true }).sort()) {
  const file = path.join(site, name);
  if (/\.(br|gz)$/.test(name) || statSync(file).isDirectory()) continue;
  const raw = statSync(file).size;
  const sent = existsSync(file + '.br') ? statSync(file + '.br').size : raw;
  sizes[name.startsWith('audio') ? 'later' : 'menu'] += sent;
  console.log(`${name.padEnd(36)} ${kib(raw).padStart(10)}  br ${kib(sent).padStart(10)}`);
}
console.log(`${'the menu needs'.padEnd(36)} ${''.padStart(10)}  br ${kib(sizes.menu).padStart(10)}`);
console.log(`${'the sounds after it'.padEnd(36)} ${''.padStart(10)}  br ${kib(sizes.later).padStart(10)}`);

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
