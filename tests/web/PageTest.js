// The browser build in a real browser: headless Chromium opens build/web/arcade.html.
//
//   node tests/web/PageTest.js BUILD_DIR [--screenshots DIR] [--figures] [--only REGEX]
//
// --only runs just the steps whose names match (a step may need the ones before it).
// 1. With ?game=brick-pixel&bot=1&seed=1 on a fresh profile the game starts at level 1 and the
//    bot wins it: the page reports level 2 and then that the progress reached IndexedDB.
// 2. After a reload the store still holds that level: the game opens at level 2 or above.
// 3. ?game=dotbattle&bot=1&seed=1 opens the dot battle at level 1 and draws it.
// 4. The hub opens without a query and draws at a device pixel ratio of 2 into a canvas of twice
//    the pixels; a tap on a card (a touch, as a phone gives it) opens that game, and a click with
//    the mouse on another card opens that one.
// 5. Every other game opens at its query with its bot (where it has one), draws and runs three
//    seconds without an error in the page.
// 6. On a phone (390x844, touch, the browser's default autoplay policy) the audio waits
//    suspended until the first tap, then runs through the audio worklet and plays sound.
// 7. Two tabs on one profile: a tab at the hub, opened before the other tab's bot wins a level,
//    turns the sound off and is hidden; a third tab finds the won level, the coins and the
//    sound switch all kept.
// 8. Without ?log=1 a bot match leaves the console empty (no log lines, no errors).
// 9. Installable and offline (a copy of the build on a server of its own): the browser reports
//    no installability error; once the service worker has cached the build, the page and a
//    game start with the server gone; a new build served there replaces the cache, leaving only
//    its own, and starts offline too.
// 10. The load: the module's files come compressed and each once (the preload hints are used),
//    one bar counts the wasm and the data (it reaches 100 % only once both are in), and the
//    packed font is a subset.
// 11. A phone at 412x915: the first tap turns on full screen; a game hidden (another tab in
//    front) pauses with its pause panel; the hub has no Quit; lying on its side the phone asks
//    to be turned, upright or on a desktop it does not.
// 12. The dot battle's bot match draws under 30 calls and 150k indices (the counts the calls
//    name) a frame, counted on the page's WebGL context.
// With --figures the load is also measured over two phone networks (bytes on the wire, time to
// the hub's first frame).
// Every other step asks for ?log=1: the page's report lines are what it waits for.
// With --screenshots DIR the page's own pictures of the hub and of the dot battle are written
// there; with it or --figures the dot battle also plays 600 steps for the cost of a world step.
// Prints the figures and exits 0, or names the step that failed and exits 1.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Chromium } = require('./Chromium');
const { Serve } = require('./StaticServer');
const { Serve: ServePage } = require('../../app/web/PageServer');

const kWaitSeconds = Number(process.env.PA_WEB_TEST_TIMEOUT || 240);

function Fail(message) {
  console.error(`PageTest: FAILED: ${message}`);
  process.exit(1);
}

/// Collects the page's console lines and lets a step wait for one that matches.
class Console {
  constructor(browser) {
    this.m_lines = [];
    this.m_waiters = [];
    this.m_errors = [];
    browser.On((method, params) => {
      if (method === 'Runtime.consoleAPICalled') {
        const text = params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
        this.Add(text);
      } else if (method === 'Runtime.exceptionThrown') {
        const d = params.exceptionDetails;
        this.m_errors.push((d.exception && d.exception.description) || d.text);
        this.Add(`exception: ${this.m_errors[this.m_errors.length - 1]}`);
      }
    });
  }

  Add(text) {
    this.m_lines.push(text);
    if (process.env.PA_WEB_TEST_VERBOSE) console.log(`  page: ${text}`);
    this.m_waiters = this.m_waiters.filter((w) => !w(text));
  }

  /// Forgets the lines seen so far (a new page load).
  Clear() { this.m_lines = []; }

  /// Resolves with the match of the first line matching pattern, seen or to come, after the first
  /// `from` lines; the match's `line` is that line's number.
  Wait(pattern, what, seconds = kWaitSeconds, from = 0) {
    for (let i = from; i < this.m_lines.length; ++i) {
      const m = this.m_lines[i].match(pattern);
      if (m) { m.line = i; return Promise.resolve(m); }
    }
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        reject(new Error(`no ${what} within ${seconds} s; the page said:\n    ` +
          this.m_lines.slice(-25).join('\n    ')));
      }, seconds * 1000);
      this.m_waiters.push((text) => {
        const m = text.match(pattern);
        if (!m) return false;
        m.line = this.m_lines.length - 1;
        clearTimeout(timer);
        resolve(m);
        return true;
      });
    });
  }

  errors() { return this.m_errors; }
}

async function Screenshot(browser, file) {
  const { data } = await browser.Page('Page.captureScreenshot', { format: 'png' });
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, Buffer.from(data, 'base64'));
}

const Sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function Tap(browser, x, y) {
  const point = [{ x, y, id: 1 }];
  await browser.Page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await Sleep(120);
  await browser.Page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function Click(browser, x, y) {
  await browser.Page('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
  await Sleep(60);
  await browser.Page('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
  await Sleep(120);
  await browser.Page('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
}

/// Lays the page out at width x height CSS pixels with `ratio` device pixels to each.
async function Viewport(browser, width, height, ratio) {
  await browser.Page('Emulation.setDeviceMetricsOverride',
    { width, height, deviceScaleFactor: ratio, mobile: false });
}

/// A phone: width x height CSS pixels at `ratio`, mobile layout, touch input.
async function Phone(tab, width, height, ratio) {
  await tab.Page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: true });
  await tab.Page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
}

/// The page at `query`, with the log in the console.
function PageUrl(server, query = '') {
  return `${server.url}/arcade.html?${query}${query ? '&' : ''}log=1`;
}

async function Evaluate(browser, expression) {
  const { result, exceptionDetails } = await browser.Page('Runtime.evaluate',
    { expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text}`);
  return result.value;
}

/// Polls expression in the page until it is truthy; resolves with its value.
async function Until(tab, expression, what, seconds = 30) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await Sleep(250)) {
    const value = await Evaluate(tab, expression);
    if (value) return value;
  }
  throw new Error(`no ${what} within ${seconds} s`);
}

/// The packed page's files (and the module's, to pack it again) copied into a folder of its own.
function CopyBuild(build) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pa-page-'));
  for (const name of fs.readdirSync(build)) {
    if (/^arcade[.-]/.test(name) && !/^arcade-headless/.test(name)) fs.copyFileSync(path.join(build, name), path.join(dir, name));
  }
  fs.cpSync(path.join(build, 'icons'), path.join(dir, 'icons'), { recursive: true });
  return dir;
}

/// Loads the hub from build on a fresh profile over a network of `mbps` and `latency` ms, served
/// as scripts/web serves it; resolves with the bytes the server sent up to the hub's first frame
/// and the time to that frame.
async function MeasureLoad(build, mbps, latency) {
  const server = await ServePage(build);
  const browser = await Chromium.Launch();
  try {
    const page = new Console(browser);
    await browser.Page('Network.enable');
    await browser.Page('Network.emulateNetworkConditions', { offline: false, latency,
      downloadThroughput: mbps * 1e6 / 8, uploadThroughput: mbps * 1e6 / 8 });
    await browser.Page('Page.navigate', { url: PageUrl(server) });
    const m = await page.Wait(/^arcade: first frame of hub drawn (\d+) ms/, 'the hub\'s first frame');
    return { bytes: server.sent(), ms: Number(m[1]) };
  } finally {
    await browser.Close();
    await server.close();
  }
}

async function Main() {
  const args = process.argv.slice(2);
  const build = args[0];
  const shots = args.indexOf('--screenshots') >= 0 ? args[args.indexOf('--screenshots') + 1] : null;
  const figuresToo = args.indexOf('--figures') >= 0;
  if (!build || !fs.existsSync(path.join(build, 'arcade.html'))) Fail(`no ${build}/arcade.html`);
  const server = await Serve(build);
  const browser = await Chromium.Launch();
  const page = new Console(browser);
  const figures = [];
  const only = args.indexOf('--only') >= 0 ? new RegExp(args[args.indexOf('--only') + 1]) : null;
  const Step = async (name, body) => {
    if (only && !only.test(name)) return;
    const started = Date.now();
    try { await body(); } catch (e) { await browser.Close(); await server.close(); Fail(`${name}: ${e.message}`); }
    console.log(`PageTest: ok: ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  };
  await Viewport(browser, 540, 960, 1);

  // The pixel wall's bot wins its first level in about ten seconds of game time, and its scene
  // draws fast even on a software GPU.
  const game = 'brick-pixel';
  await Step(`the ${game} bot wins level 1 and the progress is saved`, async () => {
    await browser.Page('Page.navigate', { url: PageUrl(server, `game=${game}&bot=1&seed=1`) });
    await page.Wait(new RegExp(`^arcade: ${game} at level 1$`), 'start at level 1 on a fresh profile');
    const won = await page.Wait(new RegExp(`^arcade: ${game} reached level (\\d+)$`), 'won level');
    if (Number(won[1]) !== 2) throw new Error(`the first level reached is ${won[1]}, not 2`);
    // The page writes the store to IndexedDB in the frame it told of the change.
    await page.Wait(/^arcade: progress saved$/, 'saving after the win', kWaitSeconds, won.line + 1);
  });

  await Step('after a reload the store holds the new level', async () => {
    page.Clear();
    await browser.Page('Page.reload', { ignoreCache: true });
    const m = await page.Wait(new RegExp(`^arcade: ${game} at level (\\d+)$`), 'the level after the reload');
    if (Number(m[1]) < 2) throw new Error(`the game opened at level ${m[1]} after winning level 1`);
  });

  await Step('the dot battle opens at its query and its bot plays', async () => {
    page.Clear();
    await browser.Page('Page.navigate', { url: PageUrl(server, 'game=dotbattle&bot=1&seed=1') });
    await page.Wait(/^arcade: dotbattle at level 1$/, 'the dot battle at level 1');
    await page.Wait(/^arcade: first frame of dotbattle drawn/, 'the dot battle drawn');
    if (shots || figuresToo) {
      const cost = await page.Wait(/^arcade: a world step of dotbattle took ([\d.]+) ms.*?([\d.]+) frames/,
        'the cost of a world step');
      figures.push(`world step of a dot-battle bot match in the page: ${cost[1]} ms (${cost[2]} frames drawn a second)`);
    }
    if (shots) await Screenshot(browser, path.join(shots, 'web-dotbattle.png'));
  });

  await Step('the hub draws at twice the pixels, and a tap and a click on cards open games', async () => {
    await Viewport(browser, 540, 960, 2);
    page.Clear();
    await browser.Page('Page.navigate', { url: PageUrl(server) });
    const m = await page.Wait(/^arcade: first frame of hub drawn (\d+) ms/, 'the hub\'s first frame');
    figures.push(`page load to the hub's first frame: ${m[1]} ms`);
    const size = await Evaluate(browser, '[Module.canvas.width, Module.canvas.height]');
    if (size[0] !== 1080 || size[1] !== 1920) throw new Error(`the canvas draws ${size} at a ratio of 2`);
    await Sleep(1500);
    if (shots) await Screenshot(browser, path.join(shots, 'web-hub.png'));
    // Two columns of cards under the title: the classic wall at the top left, the dot battle
    // under it (in CSS pixels, whatever the ratio).
    page.Clear();
    await Tap(browser, 140, 280);
    await page.Wait(/^arcade: opened brick-classic$/, 'the classic wall opened by a tap', 30);
    page.Clear();
    await browser.Page('Page.reload', {});
    await page.Wait(/^arcade: first frame of hub drawn/, 'the hub again');
    await Sleep(1000);
    await Click(browser, 140, 430);
    await page.Wait(/^arcade: opened dotbattle$/, 'the dot battle opened by a click', 30);
  });

  await Viewport(browser, 540, 960, 1);
  for (const other of ['brick-classic', 'dotbattle-push', 'towers', 'shooter', 'runner', 'prototypes']) {
    await Step(`${other} opens, draws and runs three seconds with its bot`, async () => {
      page.Clear();
      await browser.Page('Page.navigate', { url: PageUrl(server, `game=${other}&bot=1&seed=1`) });
      await page.Wait(new RegExp(`^arcade: first frame of ${other} drawn`), `the first frame of ${other}`);
      await Sleep(3000);
      if (page.errors().length) throw new Error(`the page threw: ${page.errors().join('; ')}`);
    });
  }

  await Step('on a phone the sound starts at the first tap, under the default autoplay policy', async () => {
    await Phone(browser, 390, 844, 3);
    page.Clear();
    await browser.Page('Page.navigate', { url: PageUrl(server) });
    await page.Wait(/^arcade: first frame of hub drawn/, 'the hub on a phone');
    await Sleep(500);
    const before = await Evaluate(browser, 'Module.paAudio.State()');
    // The policy is in force: no sound before a gesture.
    if (before.state !== 'suspended') throw new Error(`the audio is ${before.state} before any tap`);
    // A tap on the title, where no card or switch is.
    await Tap(browser, 195, 40);
    let after = before;
    for (let waited = 0; waited < 10000 && !(after.state === 'running' && after.peak > 0); waited += 250) {
      await Sleep(250);
      after = await Evaluate(browser, 'Module.paAudio.State()');
    }
    if (after.state !== 'running') throw new Error(`the audio is ${after.state} after the first tap`);
    if (after.kind !== 'web-audio-worklet') throw new Error(`the audio plays through ${after.kind}`);
    if (!(after.peak > 0)) throw new Error(`the audio runs but plays silence (${JSON.stringify(after)})`);
  });

  await Step('two tabs: a stale tab writes only what it changed, and nothing is lost', async () => {
    // A profile of its own, with no progress yet.
    const other = await Chromium.Launch();
    try {
      const stale = new Console(other);
      await Viewport(other, 540, 960, 1);
      await other.Page('Page.navigate', { url: PageUrl(server) });
      await stale.Wait(/^arcade: first frame of hub drawn/, 'the hub in the first tab');
      await stale.Wait(/^arcade: 0 coins, sound on, music on$/, 'the hub\'s progress');
      const winnerTab = await other.NewTab();
      const winner = new Console(winnerTab);
      await Viewport(winnerTab, 540, 960, 1);
      await winnerTab.Page('Page.navigate', { url: PageUrl(server, `game=${game}&bot=1&seed=1`) });
      const won = await winner.Wait(new RegExp(`^arcade: ${game} reached level (\\d+)$`), 'the second tab\'s win');
      await winner.Wait(/^arcade: progress saved$/, 'the second tab saving', kWaitSeconds, won.line + 1);
      // The bot would go on winning: the winning tab stops where it is, its last change saved.
      await Evaluate(winnerTab, 'Module.pauseMainLoop(); 1');
      await Sleep(1000);
      const Last = (pattern) => winner.m_lines.map((l) => l.match(pattern)).filter((m) => m).pop();
      const level = Number(Last(new RegExp(`^arcade: ${game} reached level (\\d+)$`))[1]);
      const coins = Number(Last(/^arcade: (\d+) coins/)[1]);
      // The stale tab is shown, turns the sound off (its own change) and is hidden again.
      const since = stale.m_lines.length;
      await other.Page('Page.bringToFront');
      await Tap(other, 190, 841);
      await stale.Wait(/^arcade: \d+ coins, sound off/, 'the sound switched off', 30, since);
      await stale.Wait(/^arcade: progress saved$/, 'the stale tab saving its change', 30, since);
      await winnerTab.Page('Page.bringToFront');
      await Sleep(1000);
      await winnerTab.Close();
      const checkTab = await other.NewTab();
      const check = new Console(checkTab);
      await checkTab.Page('Page.navigate', { url: PageUrl(server, `game=${game}`) });
      const opened = await check.Wait(new RegExp(`^arcade: ${game} at level (\\d+)$`), 'the level in a new tab');
      if (Number(opened[1]) !== level) throw new Error(`the won level ${level} came back as ${opened[1]}`);
      const kept = await check.Wait(/^arcade: (\d+) coins, sound (on|off)/, 'the coins and the sound in a new tab');
      if (Number(kept[1]) !== coins || kept[2] !== 'off')
        throw new Error(`the store holds ${kept[1]} coins with the sound ${kept[2]}, not ${coins} coins with the sound off`);
    } finally {
      await other.Close();
    }
  });

  await Step('without ?log=1 the console stays empty through a bot match', async () => {
    await Viewport(browser, 540, 960, 1);
    page.Clear();
    await browser.Page('Page.navigate', { url: `${server.url}/arcade.html?game=dotbattle&bot=1&seed=1` });
    await Sleep(6000);
    const drawn = await Evaluate(browser, 'Module.canvas.width > 0 && typeof Module._main == "function"');
    if (!drawn) throw new Error('the page did not start');
    if (page.m_lines.length) throw new Error(`the console got ${page.m_lines.length} lines:\n    ${page.m_lines.slice(0, 5).join('\n    ')}`);
  });

  await Step('installable; offline from the second visit; a new build replaces the old cache', async () => {
    const dir = CopyBuild(build);
    let own = await Serve(dir);
    const port = Number(new URL(own.url).port);
    const other = await Chromium.Launch();
    try {
      const tab = new Console(other);
      await Phone(other, 390, 844, 3);
      await other.Page('Page.navigate', { url: PageUrl(own) });
      await tab.Wait(/^arcade: first frame of hub drawn/, 'the hub online');
      const { installabilityErrors } = await other.Page('Page.getInstallabilityErrors');
      if (installabilityErrors.length) throw new Error(`not installable: ${JSON.stringify(installabilityErrors)}`);
      const first = await Evaluate(other, 'paFiles.version');
      const cached = (version) => `caches.keys().then((k) => k.length === 1 && k[0] === 'pocket-arcade-${version}' &&
        caches.open(k[0]).then((c) => c.keys()).then((r) => r.length))`;
      await Until(other, cached(first), 'the build in the service worker\'s cache');
      // The network is cut: the server and every connection to it are gone.
      await own.close();
      tab.Clear();
      await other.Page('Page.reload', {});
      await tab.Wait(/^arcade: first frame of hub drawn/, 'the hub with the network cut', 60);
      tab.Clear();
      await other.Page('Page.navigate', { url: PageUrl(own, 'game=dotbattle&bot=1&seed=1') });
      await tab.Wait(/^arcade: first frame of dotbattle drawn/, 'a game with the network cut', 60);
      // A new build on the same address.
      fs.appendFileSync(path.join(dir, 'arcade-module.js'), '\n// another build\n');
      execFileSync(process.execPath, [path.join(__dirname, '../../app/web/PackPage.js'), dir], { stdio: 'pipe' });
      own = await Serve(dir, port);
      tab.Clear();
      await other.Page('Page.navigate', { url: PageUrl(own) });
      await tab.Wait(/^arcade: first frame of hub drawn/, 'the new build online');
      const second = await Evaluate(other, 'paFiles.version');
      if (second === first) throw new Error(`the new build kept the version ${first}`);
      await Until(other, cached(second), 'the new build alone in the cache');
      await own.close();
      tab.Clear();
      await other.Page('Page.reload', {});
      await tab.Wait(/^arcade: first frame of hub drawn/, 'the new build with the network cut', 60);
      const offline = await Evaluate(other, 'paFiles.version');
      if (offline !== second) throw new Error(`offline the page runs build ${offline}, not the new ${second}`);
    } finally {
      await other.Close();
      await own.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  await Step('the load: compressed files fetched once, one bar over wasm and data, a font subset', async () => {
    const other = await Chromium.Launch();
    try {
      const tab = new Console(other);
      const requests = {};
      const finished = {};
      other.On((method, params) => {
        if (method === 'Network.responseReceived') {
          const name = new URL(params.response.url).pathname.split('/').pop();
          (requests[name] = requests[name] || []).push(params.response.headers['content-encoding'] ||
            params.response.headers['Content-Encoding'] || 'none');
        } else if (method === 'Network.loadingFinished') {
          finished[params.requestId] = Date.now();
        }
      });
      await other.Page('Network.enable');
      // Slow enough for the bar to be seen moving.
      await other.Page('Network.emulateNetworkConditions', { offline: false, latency: 20,
        downloadThroughput: 40e6 / 8, uploadThroughput: 40e6 / 8 });
      await other.Page('Page.addScriptToEvaluateOnNewDocument', { source: `
        window.paShown = [];
        new MutationObserver(() => {
          const s = document.getElementById('status');
          if (s) paShown.push([s.textContent, typeof received == 'object' && typeof paFiles == 'object' &&
            received.wasm === paFiles.wasmSize && received.data === paFiles.dataSize]);
        }).observe(document, { subtree: true, childList: true, characterData: true });` });
      await other.Page('Page.navigate', { url: PageUrl(server) });
      await tab.Wait(/^arcade: first frame of hub drawn/, 'the hub');
      const names = Object.keys(requests);
      for (const kind of ['wasm', 'data', 'js']) {
        const name = names.find((n) => new RegExp(`^arcade\\.[0-9a-f]{12}\\.${kind}$`).test(n));
        if (!name) throw new Error(`no versioned .${kind} was fetched (${names.join(', ')})`);
        if (requests[name].length !== 1) throw new Error(`${name} was fetched ${requests[name].length} times`);
        if (requests[name][0] !== 'br') throw new Error(`${name} came as ${requests[name][0]}, not brotli`);
      }
      const shown = await Evaluate(other, 'paShown');
      const percents = shown.map(([text, bothIn]) => [Number((text.match(/(\d+) %/) || [])[1]), bothIn])
        .filter(([p]) => !Number.isNaN(p));
      if (percents.length < 3) throw new Error(`the bar moved ${percents.length} times: ${JSON.stringify(shown)}`);
      for (let i = 1; i < percents.length; ++i)
        if (percents[i][0] < percents[i - 1][0]) throw new Error(`the bar went back: ${JSON.stringify(percents)}`);
      const full = percents.filter(([p]) => p === 100);
      if (!full.length || full.some(([, bothIn]) => !bothIn))
        throw new Error(`the bar showed 100 % before the wasm and the data were in: ${JSON.stringify(percents.slice(-5))}`);
      const font = await Evaluate(other, "FS.stat('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf').size");
      if (!(font < 100000)) throw new Error(`the page packs a font of ${font} bytes`);
    } finally {
      await other.Close();
    }
  });

  await Step('a phone at 412x915: full screen, a pause when hidden, no Quit, a rotate hint', async () => {
    const other = await Chromium.Launch();
    try {
      const tab = new Console(other);
      await Phone(other, 412, 915, 2.625);
      await other.Page('Page.navigate', { url: PageUrl(server) });
      await tab.Wait(/^arcade: first frame of hub drawn/, 'the hub');
      await Sleep(500);
      if (await Evaluate(other, 'getComputedStyle(document.getElementById("rotate")).display') !== 'none')
        throw new Error('an upright phone is asked to turn');
      // Where the desktop's Quit button is, and then its Yes: the page goes on.
      await Tap(other, 341, 870);
      await Sleep(400);
      await Tap(other, 137, 499);
      await Sleep(800);
      if (!(await Evaluate(other, 'document.fullscreenElement !== null'))) throw new Error('the first tap left the page out of full screen');
      const ended = await Evaluate(other, 'document.getElementById("status").textContent');
      if (/ended/.test(ended)) throw new Error(`the hub quit: "${ended}"`);
      await other.Page('Emulation.setDeviceMetricsOverride', { width: 915, height: 412, deviceScaleFactor: 2.625, mobile: true });
      await Sleep(300);
      if (await Evaluate(other, 'getComputedStyle(document.getElementById("rotate")).display') !== 'flex')
        throw new Error('a phone on its side is not asked to turn');
      await other.Page('Emulation.setTouchEmulationEnabled', { enabled: false });
      await other.Page('Emulation.setDeviceMetricsOverride', { width: 960, height: 540, deviceScaleFactor: 1, mobile: false });
      await Sleep(300);
      if (await Evaluate(other, 'getComputedStyle(document.getElementById("rotate")).display') !== 'none')
        throw new Error('a desktop window is asked to turn');
      await Phone(other, 412, 915, 2.625);
      tab.Clear();
      await other.Page('Page.navigate', { url: PageUrl(server, 'game=towers') });
      await tab.Wait(/^arcade: first frame of towers drawn/, 'the tower game');
      await Sleep(500);
      const front = await other.NewTab();
      await Sleep(500);
      await front.Close();
      await other.Page('Page.bringToFront');
      await tab.Wait(/^arcade: towers paused, the page is hidden$/, 'the pause when hidden', 20);
    } finally {
      await other.Close();
    }
  });

  await Step('the dot battle draws under 30 calls and 150k indices a frame', async () => {
    const other = await Chromium.Launch();
    try {
      const tab = new Console(other);
      await Viewport(other, 540, 960, 1);
      await other.Page('Page.addScriptToEvaluateOnNewDocument', { source: `
        window.paDraws = { frames: 0, calls: 0, indices: 0 };
        const gl = WebGL2RenderingContext.prototype;
        for (const [name, count] of [['drawElements', 1], ['drawElementsInstanced', 1], ['drawArrays', 2],
                                     ['drawArraysInstanced', 2]]) {
          const draw = gl[name];
          gl[name] = function(...a) { ++paDraws.calls; paDraws.indices += a[count]; return draw.apply(this, a); };
        }
        (function Count() { ++paDraws.frames; requestAnimationFrame(Count); })();` });
      await other.Page('Page.navigate', { url: PageUrl(server, 'game=dotbattle&bot=1&seed=1') });
      await tab.Wait(/^arcade: first frame of dotbattle drawn/, 'the dot battle');
      // Fighters on the field: the bot's first chains have marched out.
      await Sleep(6000);
      await Evaluate(other, 'paDraws.frames = 0; paDraws.calls = 0; paDraws.indices = 0; 1');
      await Sleep(4000);
      const d = await Evaluate(other, 'paDraws');
      const calls = d.calls / d.frames;
      const indices = d.indices / d.frames;
      figures.push(`dot battle in the page: ${calls.toFixed(1)} draw calls and ${(indices / 1000).toFixed(0)}k indices a frame, ${(d.frames / 4).toFixed(1)} frames a second`);
      if (!(d.frames > 0)) throw new Error('no frame was drawn');
      if (calls >= 30 || indices >= 150000)
        throw new Error(`${calls.toFixed(1)} draw calls and ${indices.toFixed(0)} indices a frame`);
    } finally {
      await other.Close();
    }
  });

  if (figuresToo || shots) {
    for (const [mbps, latency] of [[9, 170], [1.6, 562]]) {
      const load = await MeasureLoad(build, mbps, latency);
      figures.push(`the hub at ${mbps} Mbps / ${latency} ms: ${(load.bytes / 1024).toFixed(0)} KiB on the wire, first frame after ${load.ms} ms`);
    }
  }

  if (page.errors().length) Fail(`the page threw: ${page.errors().join('; ')}`);
  await browser.Close();
  await server.close();
  for (const f of figures) console.log(`PageTest: ${f}`);
  console.log('PageTest: passed');
}

Main().catch((e) => Fail(e.stack || String(e)));
