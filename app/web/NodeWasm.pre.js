// Under node, emscripten 3.1.6 streams the .wasm with fetch whenever fetch exists; node's fetch
// (18 and later) takes no file path, so the module would fail to start. There the binary is read
// from beside this script instead, which is what later emscripten versions do themselves.
if (typeof process == 'object' && typeof process.versions == 'object' &&
    typeof process.versions.node == 'string') {
  Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
}
