// A static server for the web build's site folder on 127.0.0.1, as a production server serves
// it: the Brotli or gzip sibling of a file when the browser takes it, hashed names kept for good,
// the rest revalidated by ETag. It counts the bytes it sends, and can be told to fail a file.
// Usage as a program: node site_server.mjs SITE_DIR [PORT]
import { createHash } from 'node:crypto';
import { readFileSync, realpathSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json', '.png': 'image/png', '.svg': 'image/svg+xml', '.css': 'text/css',
  '.ogg': 'audio/ogg', '.wav': 'audio/wav',
};
const kHashed = /\.[0-9a-f]{8,}\./;

// The file to send for `name` (a path inside `dir`, already checked) and how it is encoded.
function pick(dir, name, acceptEncoding) {
  const takes = (coding) => new RegExp(`(^|[,\\s])${coding}(;q=(?!0(\\.0*)?\\b)[\\d.]+)?\\s*(,|$)`).test(acceptEncoding);
  for (const [coding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!takes(coding)) continue;
    try {
      if (statSync(path.join(dir, name + ext)).isFile()) return { file: name + ext, coding };
    } catch { /* no sibling: the next one, or the file itself */ }
  }
  return { file: name, coding: null };
}

// Serves `dir` on `port` (0: any free one) of 127.0.0.1; resolves to
// { url, close(), sent, requests, failing }: `sent` counts the bytes of every response (headers
// and body), `requests` the paths asked for, and a path in `failing` answers 404.
export function serveSite(dir, port = 0) {
  const root = realpathSync(dir);
  const state = { sent: 0, requests: [], failing: new Set() };
  const server = createServer((request, response) => {
    const count = (body) => {
      const head = Object.entries(response.getHeaders()).map(([k, v]) => `${k}: ${v}\r\n`).join('');
      state.sent += Buffer.byteLength(`HTTP/1.1 ${response.statusCode}\r\n${head}\r\n`) + (body ? body.length : 0);
    };
    const end = (code, headers = {}, body = null) => {
      response.writeHead(code, headers);
      count(request.method === 'HEAD' ? null : body);
      response.end(request.method === 'HEAD' ? undefined : body);
    };
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      return end(400);
    }
    state.requests.push(name);
    if (request.method !== 'GET' && request.method !== 'HEAD') return end(405);
    if (name.includes('\0') || name.split('/').includes('..')) return end(403);
    if (name.endsWith('/')) name += 'index.html';
    if (state.failing.has(name)) return end(404);
    const relative = name.replace(/^\/+/, '');
    try {
      const real = realpathSync(path.join(root, relative));
      if (real !== path.join(root, relative) || !statSync(real).isFile()) return end(404);
    } catch {
      return end(404);
    }
    const { file, coding } = pick(root, relative, request.headers['accept-encoding'] ?? '');
    const body = readFileSync(path.join(root, file));
    const headers = { 'Content-Type': kTypes[path.extname(relative)] ?? 'application/octet-stream',
                      'Vary': 'Accept-Encoding' };
    if (coding) headers['Content-Encoding'] = coding;
    if (kHashed.test(path.basename(relative))) {
      headers['Cache-Control'] = 'public, max-age=31536000, immutable';
    } else {
      headers['Cache-Control'] = 'no-cache';
      headers.ETag = `"${createHash('sha256').update(body).digest('hex').slice(0, 16)}${coding ? '-' + coding : ''}"`;
      const match = request.headers['if-none-match'];
      if (match && match.split(',').map((tag) => tag.trim()).includes(headers.ETag)) return end(304, headers);
    }
    end(200, headers, body);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(Object.assign(state, {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  }))));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) throw new Error('usage: node site_server.mjs SITE_DIR [PORT]');
  const site = await serveSite(dir, Number(port ?? 8080));
  console.log(`web: serving ${dir} on ${site.url}`);
}
