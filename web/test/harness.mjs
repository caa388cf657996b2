// Shared by the browser test and the benchmark: a static server for build/web/site on
// 127.0.0.1 and Debian's chromium driven through playwright-core.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { chromium } from 'playwright-core';

export const kChromium = process.env.SINKHOLE_CHROMIUM || '/usr/bin/chromium';
// Flags that give headless Chromium a working WebGL 2 through SwiftShader with no GPU.
export const kChromiumFlags = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                               '--autoplay-policy=no-user-gesture-required'];

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
};

// Serves `root` on an ephemeral port of 127.0.0.1. Paths outside the root are refused.
export async function serve(root) {
  const base = resolve(root);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(base, path === '/' ? 'index.html' : path));
    if (file !== base && !file.startsWith(base + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
                                'Cache-Control': 'no-store' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export async function launch() {
  return chromium.launch({ executablePath: kChromium, headless: true, args: kChromiumFlags });
}

// A phone-shaped page with touch, its console kept for the report.
export async function phonePage(browser, { width = 390, height = 844 } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: true,
                                             deviceScaleFactor: 1 });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  return { context, page, log };
}

export async function waitForFirstFrame(page, timeout = 90000) {
  await page.waitForFunction(() => window.Module && Module.sinkholeFirstFrameMs !== undefined, null, { timeout });
  return page.evaluate(() => Module.sinkholeFirstFrameMs);
}

// The game's state dump (scene, frame, level, weapons...) through the page's debug hook.
export async function gameState(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._sinkhole_state_json())));
}

// A named interface element's centre in page pixels, or null when it is not on screen.
export async function elementCenter(page, path) {
  const text = await page.evaluate((p) => UTF8ToString(Module.ccall('sinkhole_element_center', 'number', ['string'], [p])), path);
  if (!text) return null;
  const [fx, fy] = text.split(' ').map(Number);
  const box = await page.locator('#canvas').boundingBox();
  return [box.x + box.width * fx, box.y + box.height * fy];
}
