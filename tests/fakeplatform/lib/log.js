'use strict';
// Console log of the server. It names method and path only: queries, headers
// and bodies can hold session ids, passwords or upload tokens.
const quiet = process.env.VL_FAKEPLATFORM_QUIET === '1';

function log(...parts) {
  if (!quiet) console.log(new Date().toISOString(), ...parts);
}

module.exports = { log };
