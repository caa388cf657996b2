// The browser build's benchmark, in one run: frames per second of an autoplayed level in
// headless Chromium (WebGL 2 on SwiftShader) against the native build on Mesa's llvmpipe at
// the same window size, the first frame's time after load, and the download's size.
//   node web/test/bench-web.mjs [site folder] [native binary] [seconds]
import { spawnSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { gameState, launch, phonePage, serve, waitForFirstFrame } from './harness.mjs';

const site = process.argv[2] || 'build/web/site';
const native = process.argv[3] || 'build/release/app/sinkhole';
const seconds = Number(process.argv[4] || 20);
const width = 390, height = 844;

// Download: every file of the site, as stored and gzip-compressed (what a server sends).
let raw = 0, packed = 0;
const rows = [];
for (const name of readdirSync(site).sort()) {
  const path = join(site, name);
  if (!statSync(path).isFile()) continue;
  const bytes = readFileSync(path);
  const gz = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += gz;
  rows.push(`  ${name.padEnd(16)} ${(bytes.length / 1048576).toFixed(2).padStart(7)} MB  gzip ${(gz / 1048576).toFixed(2).padStart(7)} MB`);
}
// Fonts fetched only when a language needs them.
let lazy = 0;
const fontDir = join(site, 'fonts');
for (const name of (statSync(fontDir, { throwIfNoEntry: false }) ? readdirSync(fontDir) : []).sort()) {
  const bytes = readFileSync(join(fontDir, name));
  lazy += gzipSync(bytes, { level: 9 }).length;
  rows.push(`  fonts/${name.padEnd(10)} ${(bytes.length / 1048576).toFixed(2).padStart(7)} MB  gzip ${(gzipSync(bytes, { level: 9 }).length / 1048576).toFixed(2).padStart(7)} MB  (on demand)`);
}
console.log('download:\n' + rows.join('\n'));
console.log(`  total            ${(raw / 1048576).toFixed(2).padStart(7)} MB  gzip ${(packed / 1048576).toFixed(2).padStart(7)} MB`);

// Browser: the bot plays from the first frame; frames counted over `seconds` of wall time.
const server = await serve(site);
const browser = await launch();
let webFps = 0, firstFrame = 0;
try {
  const { page } = await phonePage(browser, { width, height });
  await page.goto(server.url + '?autoplay=1&seed=1');
  firstFrame = await waitForFirstFrame(page);
  await page.waitForTimeout(1000);
  const a = await gameState(page), t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const b = await gameState(page), t1 = Date.now();
  webFps = (b.frame - a.frame) / ((t1 - t0) / 1000);
  console.log(`browser: ${b.frame - a.frame} frames in ${((t1 - t0) / 1000).toFixed(1)} s, level ${b.levelIndex}, ` +
              `${b.weaponsTotal - b.weaponsLeft} of ${b.weaponsTotal} swallowed`);
} finally {
  await browser.close();
  server.close();
}

// Native: the same bot offscreen (one 1/60 s frame per loop turn, as fast as it renders).
const dataDir = mkdtempSync(join(tmpdir(), 'sinkhole-bench-'));
const frames = seconds * 60;
const start = process.hrtime.bigint();
const run = spawnSync(native, ['--autoplay', '--seed', '1', '--window', `${width}x${height}`, '--seconds', String(seconds),
                               '--data-dir', dataDir],
                      { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, encoding: 'utf8' });
const wall = Number(process.hrtime.bigint() - start) / 1e9;
rmSync(dataDir, { recursive: true, force: true });
const nativeFps = run.status === 0 ? frames / wall : 0;
if (run.status !== 0) console.log('native run failed: ' + (run.stderr || run.error));
const gl = /window: [^,]*, (.*)/.exec(run.stderr || '');
console.log(`native: ${frames} frames in ${wall.toFixed(1)} s (${gl ? gl[1] : 'GL unknown'})`);

console.log(`\nfps at ${width}x${height}: browser (SwiftShader) ${webFps.toFixed(1)}, native (llvmpipe) ${nativeFps.toFixed(1)}`);
console.log(`first frame after load: ${Math.round(firstFrame)} ms`);
console.log(`download: ${(packed / 1048576).toFixed(1)} MB compressed, ${(raw / 1048576).toFixed(1)} MB stored` +
            `; ${(lazy / 1048576).toFixed(1)} MB more (compressed) when a CJK language is picked`);
