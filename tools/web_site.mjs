// Writes the web build's site folder: the program (.js, .wasm, .data) and the sounds under
// content-hashed names, so a browser may keep them for good; each beside its Brotli and gzip
// siblings (NAME.br, NAME.gz) for a server to send as they are; the page, the service worker and
// the manifest under fixed names, told the hashed names; the icons drawn from their SVG.
// Usage: node web_site.mjs --program PREFIX --page DIR --sounds DIR --rsvg RSVG-CONVERT
//                          --services URL --out DIR
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const { values: options } = parseArgs({
  options: Object.fromEntries(['program', 'page', 'sounds', 'rsvg', 'services', 'out']
    .map((name) => [name, { type: 'string', default: '' }])),
});
for (const name of ['program', 'page', 'sounds', 'rsvg', 'out'])
  if (!options[name]) throw new Error(`web_site.mjs needs --${name}`);

const out = options.out;
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });

// A sibling is written only where it saves something worth a second file: sounds hardly shrink.
const kWorthwhile = 0.9;
function writeWithSiblings(name, bytes) {
  const file = path.join(out, name);
  mkdirSync(path.dirname(file), { recursive: true });
  writeFileSync(file, bytes);
  const br = brotliCompressSync(bytes, { params: {
    [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
    [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  if (br.length < bytes.length * kWorthwhile) writeFileSync(file + '.br', br);
  const gz = gzipSync(bytes, { level: 9 });
  if (gz.length < bytes.length * kWorthwhile) writeFileSync(file + '.gz', gz);
}

const hashOf = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 12);
// NAME.EXT as NAME.HASH.EXT
function hashedName(name, bytes) {
  const ext = path.extname(name);
  return `${name.slice(0, -ext.length)}.${hashOf(bytes)}${ext}`;
}

// Every file the page needs, by the name the program asks for, and each one's size.
const files = {};
const sizes = {};
function addHashed(asked, bytes) {
  const name = hashedName(asked, bytes);
  writeWithSiblings(name, bytes);
  files[asked] = name;
  sizes[name] = bytes.length;
  return name;
}

for (const ext of ['.js', '.wasm', '.data'])
  addHashed(path.basename(options.program) + ext, readFileSync(options.program + ext));

// The sounds, in the order the page fetches them: the short effects, then the menu's song, then
// the others.
const sounds = readdirSync(options.sounds, { recursive: true })
  .filter((name) => /\.(ogg|wav)$/.test(name))
  .sort((a, b) => {
    const rank = (name) => (name.endsWith('.wav') ? 0 : name.includes('menu') ? 1 : 2);
    return rank(a) - rank(b) || a.localeCompare(b);
  });
const late = sounds.map((name) => {
  const served = addHashed(`audio/${name}`, readFileSync(path.join(options.sounds, name)));
  return { path: `/assets/audio/${name}`, url: served };
});

for (const [svg, sizesOf] of [['icon.svg', [192, 512]], ['icon_maskable.svg', [192, 512]]]) {
  for (const size of sizesOf) {
    const png = execFileSync(options.rsvg, ['-w', String(size), '-h', String(size),
                                            path.join(options.page, svg)]);
    writeFileSync(path.join(out, `${svg.replace('.svg', '')}_${size}.png`), png);
  }
}

// What the page is told: the file names, the sizes (its loading bar) and the default services.
const site = { files, sizes, late, services: options.services };
const kSiteMark = /\/\*site\*\/[^]*?\/\*site\*\//;
const page = readFileSync(path.join(options.page, 'index.html'), 'utf8');
if (!kSiteMark.test(page)) throw new Error('index.html has no /*site*/ ... /*site*/ to fill in');
const index = page.replace(kSiteMark, () => JSON.stringify(site));

// The version the service worker caches under: everything it hands out.
const cached = ['./', 'manifest.webmanifest', 'icon_192.png', 'icon_512.png', 'icon_maskable_192.png',
                'icon_maskable_512.png', ...Object.values(files)];
const worker = readFileSync(path.join(options.page, 'sw.js'), 'utf8');
const manifest = readFileSync(path.join(options.page, 'manifest.webmanifest'));
const version = hashOf(Buffer.concat([Buffer.from(index), Buffer.from(worker), manifest]));
const kWorkerMark = /\/\*cache\*\/[^]*?\/\*cache\*\//;
if (!kWorkerMark.test(worker)) throw new Error('sw.js has no /*cache*/ ... /*cache*/ to fill in');
const workerText = worker.replace(kWorkerMark, () => JSON.stringify({ version, files: cached }));

writeWithSiblings('index.html', Buffer.from(index));
writeWithSiblings('sw.js', Buffer.from(workerText));
writeWithSiblings('manifest.webmanifest', manifest);
console.log(`web site: ${Object.keys(files).length} hashed files, version ${version}, in ${out}`);
