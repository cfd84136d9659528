// Serves the packed page (build/web) on 127.0.0.1:
//
//   node app/web/PageServer.js FOLDER [PORT]
//
// Each file goes out as its brotli or gzip copy beside it (file.br, file.gz, written by
// PackPage.js) when the browser takes that encoding, with the types the page needs (the .wasm as
// application/wasm, so it compiles while it streams in). The versioned files of a build never
// change, so the browser may keep them; the page, its worker and its manifest are asked again.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json' };

/// The encoded copy of file the request accepts, as [path, encoding], or [file, null].
function Encoded(file, accepts) {
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (new RegExp(`\\b${encoding}\\b`).test(accepts) && fs.existsSync(file + suffix)) return [file + suffix, encoding];
  }
  return [file, null];
}

/// Starts serving root at port (0: any free one); resolves with { url, close, sent }, sent() being
/// the bytes written to the network so far (headers included). `options.noStore`
/// forbids the browser's HTTP cache (the tests, which look at the service worker's alone).
function Serve(root, port = 0, options = {}) {
  const sockets = new Set();
  let closedBytes = 0;
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    // A normalised absolute path never climbs above root.
    const file = path.join(root, path.posix.normalize(name));
    const [sent, encoding] = Encoded(file, request.headers['accept-encoding'] || '');
    fs.readFile(sent, (err, data) => {
      if (err) { response.writeHead(404); response.end(); return; }
      const versioned = /\/arcade\.[0-9a-f]{12}\./.test(name);
      const headers = { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Content-Length': data.length, 'Vary': 'Accept-Encoding',
        'Cache-Control': options.noStore ? 'no-store' : versioned ? 'public, max-age=31536000, immutable' : 'no-cache' };
      if (encoding) headers['Content-Encoding'] = encoding;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : data);
    });
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => { closedBytes += socket.bytesWritten; sockets.delete(socket); });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}`,
      // Cuts every open connection too, as a lost network would.
      close: () => new Promise((r) => { for (const s of sockets) s.destroy(); server.close(r); }),
      sent: () => [...sockets].reduce((sum, s) => sum + s.bytesWritten, closedBytes),
    }));
  });
}

module.exports = { Serve };

if (require.main === module) {
  const [root, port] = process.argv.slice(2);
  if (!root || !fs.existsSync(path.join(root, 'arcade.html'))) {
    console.error(`PageServer: no ${root}/arcade.html (scripts/web builds it)`);
    process.exit(2);
  }
  Serve(root, Number(port || 8080)).then(({ url }) => console.log(`web: serving ${root} at ${url}/arcade.html`))
    .catch((e) => { console.error(`PageServer: ${e.message}`); process.exit(1); });
}
