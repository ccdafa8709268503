'use strict';
// Demo data set for scripts/run: filled in below.
function createDemo() {
  return { handle: () => null, confirmQr: () => 0 };
}
module.exports = { createDemo };
