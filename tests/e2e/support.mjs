// What the browser tests share: where the command line and Chromium are, a headless Chromium, and
// a server of a folder on 127.0.0.1 (the editions' scripts and modules do not run from file://).
import { existsSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { join, dirname, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const here = dirname(fileURLToPath(import.meta.url));
export const source = join(here, '..', '..');
export const cli = process.env.ZELVANE_CLI || join(source, 'build', 'test', 'src', 'cli', 'zelvane');
export const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

export function launchChromium() {
  return chromium.launch({ executablePath: browserPath, headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'] });
}

// Serves the files under root, each with the Content-Type typeOf(file) gives (else as bytes);
// pages answers a path with HTML of its own, and mounts serves a prefix from another folder.
// Resolves to the server, listening on a free port.
export function serve(root, typeOf, { pages = {}, mounts = {} } = {}) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (Object.hasOwn(pages, path)) {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(pages[path]);
      return;
    }
    const mount = Object.keys(mounts).find((prefix) => path.startsWith(prefix));
    const folder = mount ? mounts[mount] : root;
    const file = join(folder, mount ? path.slice(mount.length - 1) : path);
    if (!file.startsWith(folder + sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': typeOf(file) || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}
