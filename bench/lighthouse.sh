#!/usr/bin/env bash
# Lighthouse's mobile audit of the web build with Debian's chromium: the page served on
# 127.0.0.1 as a production server serves it (tests/browser/site_server.mjs), Lighthouse's own
# phone (Moto G power, slow 4G, 4x slower CPU). Prints the performance, accessibility,
# best-practices and PWA scores, the load's figures and its long tasks (as Lighthouse's slower
# phone would run them), with the machine's load average beside them: a shared machine's load
# slows every task. RUNS=N audits N times. The last report is written to
# build/web/lighthouse.report.html and .json. Build first (scripts/web.sh --build-only).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/browser-setup.sh >/dev/null
if [ ! -d bench/lighthouse/node_modules/lighthouse ] ||
   [ bench/lighthouse/package-lock.json -nt bench/lighthouse/node_modules/.package-lock.json ]; then
  (cd bench/lighthouse && npm ci --no-audit --no-fund --loglevel=error)
fi
port=${PORT:-8181}
node tests/browser/site_server.mjs build/web/site "$port" >/dev/null &
server=$!
trap 'kill $server' EXIT
sleep 1
flags="--headless=new --enable-unsafe-swiftshader --disable-background-networking --no-first-run"
[ "$(id -u)" -eq 0 ] && flags="$flags --no-sandbox"
for run in $(seq "${RUNS:-1}"); do
echo "run $run, load average $(cut -d' ' -f1-3 /proc/loadavg)"
CHROME_PATH=${CHROMIUM:-/usr/bin/chromium} timeout 300 bench/lighthouse/node_modules/.bin/lighthouse \
  "http://127.0.0.1:$port/" --form-factor=mobile --chrome-flags="$flags" --quiet \
  --only-categories=performance,accessibility,best-practices,pwa \
  --output=json --output=html --output-path=build/web/lighthouse
node -e '
const report = JSON.parse(require("fs").readFileSync("build/web/lighthouse.report.json", "utf8"));
for (const [id, c] of Object.entries(report.categories)) console.log(`${c.title.padEnd(16)} ${c.score}`);
for (const id of ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time", "speed-index", "interactive"])
  console.log(`${report.audits[id].title.padEnd(26)} ${report.audits[id].displayValue}`);
for (const c of Object.values(report.categories))
  for (const ref of c.auditRefs) {
    const a = report.audits[ref.id];
    if (ref.weight > 0 && a.score !== null && a.score < 1) console.log(`  ${c.title}: ${a.title} (${a.score})`);
  }
const tasks = report.audits["long-tasks"].details?.items ?? [];
console.log("long tasks (start, length in ms, whose):");
for (const t of [...tasks].sort((a, b) => a.startTime - b.startTime))
  console.log(`  ${t.startTime.toFixed(0).padStart(6)} ${t.duration.toFixed(0).padStart(6)}  ${t.url.split("/").pop() || "the page"}`);'
done
