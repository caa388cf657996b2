// The browser build end to end in headless Chromium: load, tap to start, drag the hole with
// a finger, swallow weapons, end the level, reload and find the progress kept, and a
// screenshot that is a real picture. Exit status 0 when every check holds.
//   node web/test/browser-test.mjs [site folder] [screenshot.png]
import { elementCenter, gameState, launch, phonePage, serve, waitForFirstFrame } from './harness.mjs';

const site = process.argv[2] || 'build/web/site';
const shotPath = process.argv[3] || 'build/web/browser-test.png';
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// One finger, through the browser's own touch events (the same path as a phone).
async function touch(cdp, type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
}

async function waitFor(page, predicate, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const state = await gameState(page);
    if (predicate(state)) return state;
    if (Date.now() > end) return null;
    await page.waitForTimeout(100);
  }
}


const server = await serve(site);
const browser = await launch();
let log = [];
try {
  const { context, page, log: pageLog } = await phonePage(browser);
  log = pageLog;
  const cdp = await context.newCDPSession(page);
  await page.goto(server.url);
  const firstFrameMs = await waitForFirstFrame(page);
  console.log(`first frame ${Math.round(firstFrameMs)} ms after the page started`);

  let state = await waitFor(page, (s) => s.scene === 'Game', 30000);
  check(state !== null, 'the game scene is up');
  check(await page.evaluate(() => Module.sinkholeStorageOk), 'the save folder is backed by IndexedDB');
  const before = state || (await gameState(page));
  check(before.levelIndex === 0 && !before.started, `a fresh profile starts at the first level (level ${before.levelIndex})`);

  // A fresh install opens on the how-to-play clip: confirm it as a player does.
  // (The card pops in first, and a button still scaling in takes no press.)
  await page.waitForTimeout(800);
  const okay = await elementCenter(page, 'Canvas/TutorialVideo/Popup/OkayButton');
  check(okay !== null, 'a fresh profile opens on the how-to-play clip');
  if (okay) {
    await page.touchscreen.tap(...okay);
    await page.waitForTimeout(600);
  }

  // Tap to start, then hold a finger down and steer the hole around the level.
  const box = await page.locator('#canvas').boundingBox();
  const at = (fx, fy) => [box.x + box.width * fx, box.y + box.height * fy];
  await page.touchscreen.tap(...at(0.5, 0.45));
  state = await waitFor(page, (s) => s.started, 10000);
  check(state !== null, 'a tap starts play');

  const [cx, cy] = at(0.5, 0.7);
  await touch(cdp, 'touchStart', cx, cy);
  // Up the line of bullets, then sweeps left and right across the top.
  const path = [[0, -1, 2500], [-1, -0.4, 1200], [1, -0.3, 1800], [-1, 0.2, 1500], [0.6, 0.6, 1200]];
  for (const [dx, dy, ms] of path) {
    const steps = Math.round(ms / 100);
    for (let i = 0; i < steps; ++i) {
      await touch(cdp, 'touchMove', cx + dx * 60, cy + dy * 60);
      await page.waitForTimeout(100);
    }
  }
  await touch(cdp, 'touchEnd', cx, cy);
  state = await gameState(page);
  const swallowed = state.weaponsTotal - state.weaponsLeft;
  check(swallowed > 0, `dragging the hole swallowed weapons (${swallowed} of ${state.weaponsTotal}, power ${state.power})`);

  const shot = await page.screenshot({ path: shotPath });
  const colours = await page.evaluate(async (bytes) => {
    const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const data = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4 * 7) seen.add((data[i] >> 3) << 10 | (data[i + 1] >> 3) << 5 | data[i + 2] >> 3);
    return seen.size;
  }, [...shot]);
  check(colours > 200, `the screenshot is a real picture (${colours} distinct colours, ${shotPath})`);

  // End play at once (the development key), so the level's result is saved.
  // Held for a few frames, as a finger on a key would.
  await page.keyboard.down('Space');
  await page.waitForTimeout(300);
  await page.keyboard.up('Space');
  state = await waitFor(page, (s) => s.gameOver, 15000);
  check(state !== null, 'the level ends');
  // The result is paid and saved once the finish sequence has played.
  const paid = await (async () => {
    for (const end = Date.now() + 30000; Date.now() < end; await page.waitForTimeout(200)) {
      const line = log.find((l) => /level \d+ ends:/.test(l));
      if (line) return line;
    }
    return null;
  })();
  check(paid !== null, `the level's result is paid (${paid})`);
  const savesBefore = await page.evaluate(() => Module.sinkholeSaves);
  await page.waitForFunction((n) => Module.sinkholeSaves > n && Module.sinkholeSaveIdle(), savesBefore,
                             { timeout: 15000 }).catch(() => {});
  await page.waitForFunction(() => Module.sinkholeSaveIdle(), null, { timeout: 15000 });

  await page.reload();
  await waitForFirstFrame(page);
  state = await waitFor(page, (s) => s.scene === 'Game', 30000);
  check(state !== null && state.levelIndex === before.levelIndex + 1,
        `after a reload the game goes on at the next level (level ${state ? state.levelIndex : '?'})`);
  await context.close();

  // Japanese picked in the settings by taps: the CJK font, left out of the first download,
  // arrives and joins the text.
  {
    const { page, context, log: langLog } = await phonePage(browser);
    await page.goto(server.url);
    await waitForFirstFrame(page);
    await waitFor(page, (s) => s.scene === 'Game' && s.frame > 3, 30000);
    const tapElement = async (path) => {
      const at = await elementCenter(page, path);
      if (!at) return false;
      await page.touchscreen.tap(...at);
      await page.waitForTimeout(600);
      return true;
    };
    const panel = 'Canvas/StartPanel/SettingsPanel/LanguageDropdown';
    await page.waitForTimeout(800);
    await tapElement('Canvas/TutorialVideo/Popup/OkayButton');
    const tapped = (await tapElement('Canvas/StartPanel/SettingsButton')) && (await tapElement(panel)) &&
                   (await tapElement(panel + '/Dropdown List/Content/Item 4: Japanese'));
    const japanese = tapped ? await waitFor(page, (s) => s.language === 4, 10000) : null;
    let loaded = false;
    for (const end = Date.now() + 30000; !loaded && Date.now() < end; await page.waitForTimeout(200))
      loaded = langLog.some((l) => /the CJK font is loaded/.test(l));
    await page.waitForTimeout(500);
    await page.screenshot({ path: shotPath.replace(/\.png$/, '-japanese.png') });
    check(japanese !== null && loaded, 'Japanese picked by taps loads the CJK font on demand');
    await context.close();
  }
  // A browser without WebGL 2 gets a message, not a blank canvas.
  {
    const { context, page } = await phonePage(browser);
    await page.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
      };
    });
    await page.goto(server.url);
    const text = await page.locator('#fatal-text').textContent({ timeout: 10000 });
    check(await page.locator('#fatal').isVisible() && /WebGL 2/.test(text), `without WebGL 2 the page says so ("${text}")`);
    await context.close();
  }
  // Storage the browser refuses: the game plays on and says the progress can't be kept.
  {
    const { context, page } = await phonePage(browser);
    await page.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
    await page.goto(server.url);
    await waitForFirstFrame(page);
    const played = await waitFor(page, (s) => s.scene === 'Game' && s.frame > 5, 30000);
    const notice = await page.locator('#notice').textContent();
    check(played !== null && (await page.locator('#notice').isVisible()) && /can.t be kept/.test(notice),
          `without storage the game still plays and says so ("${notice}")`);
    await context.close();
  }
} catch (error) {
  failures.push(String(error));
  console.log('FAIL ' + error);
} finally {
  await browser.close();
  server.close();
}
const problems = log.filter((l) => /page error|Aborted|\[error\]/i.test(l));
check(problems.length === 0, 'no page errors' + (problems.length ? ': ' + problems.join(' | ') : ''));
if (failures.length) {
  console.log('--- page console ---\n' + log.join('\n'));
  process.exit(1);
}
console.log('browser test: all checks passed');
