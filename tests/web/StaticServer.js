// The tests serve the page as scripts/web does (app/web/PageServer.js): compressed copies, the
// same types. Only the browser's HTTP cache is off, so what a reload finds is the service
// worker's doing.
'use strict';
const { Serve } = require('../../app/web/PageServer');

module.exports = { Serve: (root, port = 0) => Serve(root, port, { noStore: true }) };
