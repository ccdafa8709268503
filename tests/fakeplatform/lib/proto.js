'use strict';
// Message types of the client's own schema (src/protocol/**/*.proto), so the
// control API can push envelopes given as JSON.
const fs = require('fs');
const path = require('path');
const protobuf = require('protobufjs');

const PROTO_DIR = path.resolve(__dirname, '..', '..', '..', 'src', 'protocol');
let root = null;

function protoFiles(dir) {
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const full = path.join(dir, e.name);
    if (e.isDirectory()) return protoFiles(full);
    return e.name.endsWith('.proto') ? [full] : [];
  });
}

function loadRoot() {
  if (root) return root;
  const files = protoFiles(PROTO_DIR);
  if (files.length === 0) throw new Error(`no .proto files under ${PROTO_DIR}`);
  const r = new protobuf.Root();
  // Imports are written relative to their own folder or to the schema root.
  const bundled = path.dirname(require.resolve('protobufjs/package.json'));
  r.resolvePath = (origin, target) => {
    if (path.isAbsolute(target)) return target;
    if (target.startsWith('google/protobuf/')) return path.join(bundled, target);
    for (const base of [origin ? path.dirname(origin) : PROTO_DIR, PROTO_DIR]) {
      const candidate = path.join(base, target);
      if (fs.existsSync(candidate)) return candidate;
    }
    const found = files.find((f) => path.basename(f) === path.basename(target));
    return found || target;
  };
  r.loadSync(files, { keepCase: true });
  root = r;
  return root;
}

function protoType(name) {
  try {
    return loadRoot().lookupType(name);
  } catch (e) {
    const err = new Error(`message type ${name}: ${e.message}`);
    err.status = 400;
    throw err;
  }
}

module.exports = { protoType, loadRoot };
