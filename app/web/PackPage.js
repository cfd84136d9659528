// Packs the page for serving, after every link of the page's program:
//
//   node app/web/PackPage.js BUILD_DIR
//
// Reads emscripten's output in BUILD_DIR (arcade-module.html, .js, .wasm, .data) and writes
// beside it what a browser loads:
//   arcade.html            the page, naming the module's files by version, with preload hints
//   arcade.<version>.js    (and .wasm, .data) the module's files under names of this build only,
//                          so a page of one build never loads a file of another
//   arcade.sw.js           the service worker that caches exactly these files (arcade.sw.js here)
//   arcade.webmanifest     the web app manifest, and icons/ (made by `arcade --game hub --scene
//                          Icon --screenshot`, see the README)
// and a .gz and a .br copy of each file that compresses (what PageServer.js sends a browser that
// takes it). The version is a hash of the module's files and the page's own. Older versioned
// files are removed.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const kSource = __dirname;
const kModule = 'arcade-module';
const kScriptTag = `<script async type="text/javascript" src="${kModule}.js"></script>`;

function Fail(message) {
  console.error(`PackPage: ${message}`);
  process.exit(1);
}

function Read(file) {
  try { return fs.readFileSync(file); } catch (e) { Fail(`cannot read ${file}: ${e.message}`); }
}

function Write(file, data) {
  fs.writeFileSync(file, data);
  // Pictures are compressed already.
  if (/\.png$/.test(file)) return;
  fs.writeFileSync(`${file}.gz`, zlib.gzipSync(data, { level: 9 }));
  fs.writeFileSync(`${file}.br`, zlib.brotliCompressSync(data, { params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length } }));
}

function Main() {
  const dir = process.argv[2];
  if (!dir) Fail('usage: node app/web/PackPage.js BUILD_DIR');
  const html = Read(path.join(dir, `${kModule}.html`)).toString('utf8');
  const js = Read(path.join(dir, `${kModule}.js`));
  const wasm = Read(path.join(dir, `${kModule}.wasm`));
  const data = Read(path.join(dir, `${kModule}.data`));
  const worker = Read(path.join(kSource, 'arcade.sw.js')).toString('utf8');
  const manifest = Read(path.join(kSource, 'arcade.webmanifest'));
  const icons = fs.readdirSync(path.join(kSource, 'icons')).filter((n) => n.endsWith('.png')).sort();

  const hash = crypto.createHash('sha256');
  for (const part of [html, js, wasm, data, worker, manifest]) hash.update(part);
  for (const icon of icons) hash.update(Read(path.join(kSource, 'icons', icon)));
  const version = hash.digest('hex').slice(0, 12);
  const names = { js: `arcade.${version}.js`, wasm: `arcade.${version}.wasm`, data: `arcade.${version}.data` };

  if (!html.includes(kScriptTag)) Fail(`${kModule}.html has no ${kScriptTag}`);
  const files = { version, js: names.js, wasm: names.wasm, data: names.data,
    wasmSize: wasm.length, dataSize: data.length };
  const preload = [
    `<link rel="preload" href="${names.wasm}" as="fetch" type="application/wasm" crossorigin>`,
    `<link rel="preload" href="${names.data}" as="fetch" crossorigin>`,
    `<link rel="preload" href="${names.js}" as="script">`].join('\n');
  const page = html.replace(kScriptTag, '').replace('@PA_PRELOAD@', preload)
    .replace('@PA_FILES@', JSON.stringify(files));

  // Older builds' files go first, so the folder holds one build.
  for (const name of fs.readdirSync(dir)) {
    const m = name.match(/^arcade\.([0-9a-f]{12})\.(js|wasm|data)(\.gz|\.br)?$/);
    if (m && m[1] !== version) fs.rmSync(path.join(dir, name));
  }
  Write(path.join(dir, names.js), js);
  Write(path.join(dir, names.wasm), wasm);
  Write(path.join(dir, names.data), data);
  Write(path.join(dir, 'arcade.webmanifest'), manifest);
  fs.mkdirSync(path.join(dir, 'icons'), { recursive: true });
  for (const icon of icons) Write(path.join(dir, 'icons', icon), Read(path.join(kSource, 'icons', icon)));
  const cached = ['arcade.html', names.js, names.wasm, names.data, 'arcade.webmanifest',
    ...icons.map((i) => `icons/${i}`)];
  Write(path.join(dir, 'arcade.sw.js'), worker.replace('@PA_VERSION@', version)
    .replace('@PA_FILES@', JSON.stringify(cached)));
  // The page last: a server never offers a page whose files are not there yet.
  Write(path.join(dir, 'arcade.html'), page);
  console.log(`PackPage: arcade.html of build ${version}: wasm ${wasm.length} bytes, data ${data.length} bytes`);
}

Main();
