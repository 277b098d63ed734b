// The browser's long tasks (over 50 ms) of the first seconds of the web build, as a phone's page
// sees them: Lighthouse's phone screen (412 x 823 at 1.75 pixels a page pixel), unthrottled, the
// site served on 127.0.0.1 as a production server serves it. Prints each task's start and
// length in ms and the sum of their parts over 50 ms (the blocking time, before Lighthouse
// multiplies the lengths by its phone's slower processor).
//
// usage: node bench/long_tasks.mjs [SITE_DIR] [SECONDS]   (build first: scripts/web.sh --build-only)
import { launchBrowser, serveSite, sleep } from '../tests/browser/browser.mjs';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const site = process.argv[2] ?? 'build/web/site';
const seconds = Number(process.argv[3] ?? 8);
const server = await serveSite(site);
const profile = mkdtempSync(path.join(tmpdir(), 'long-tasks-'));
const browser = await launchBrowser(profile);
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true,
                           hasTouch: true });
  await page.evaluateOnNewDocument(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.longTasks.push([e.startTime, e.duration]);
    }).observe({ type: 'longtask', buffered: true });
  });
  await page.goto(server.url);
  await sleep(seconds * 1000);
  const tasks = await page.evaluate(() => window.longTasks);
  console.log(`long tasks in ${seconds} s (start:length ms): ` +
              tasks.map(([s, d]) => `${Math.round(s)}:${Math.round(d)}`).join(' '));
  console.log(`over 50 ms: ${Math.round(tasks.reduce((sum, [, d]) => sum + Math.max(0, d - 50), 0))} ms`);
} finally {
  await browser.close();
  await server.close();
  rmSync(profile, { recursive: true, force: true });
}
