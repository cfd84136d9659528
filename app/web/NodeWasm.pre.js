// Start-up of the module under node (a page needs none of this): emscripten 3.1.6 streams the
// .wasm with fetch whenever fetch exists, and node's fetch (18 and later) takes no file path, so
// the binary is read from beside this script here, as later emscripten versions do themselves.
if (typeof process == 'object' && typeof process.versions == 'object' &&
    typeof process.versions.node == 'string') {
  Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
}
