'use strict';
// Decodes messages with protobufjs, loading the client's own schema files: an
// independent reading of the bytes the client builds.
//
//   node decode_with_protobufjs.js <chat schema dir> <classroom schema dir>
//
// stdin: [{"type": "comproto.ZEPMSG", "base64": "..."}, ...]
// stdout: the decoded messages as plain objects (64-bit numbers as text, enums
// by name, set oneof members named), in the same order.
const fs = require('fs');
const path = require('path');

const protobufjsDir = path.join(__dirname, '..', 'fakeplatform', 'node_modules', 'protobufjs');
const protobuf = require(protobufjsDir);

const schemaDirs = process.argv.slice(2);
const root = new protobuf.Root();
root.resolvePath = (origin, target) => {
  if (target.startsWith('google/protobuf/')) {
    return path.join(protobufjsDir, target);
  }
  for (const dir of schemaDirs) {
    const candidate = path.join(dir, target);
    if (fs.existsSync(candidate)) {
      return candidate;
    }
  }
  return target;
};
root.loadSync(['zepmsg.proto', 'veloraedu.proto'], { keepCase: true });
root.resolveAll();

const requests = JSON.parse(fs.readFileSync(0, 'utf8'));
const decoded = requests.map(({ type, base64 }) => {
  const messageType = root.lookupType(type);
  const message = messageType.decode(Buffer.from(base64, 'base64'));
  return messageType.toObject(message, { longs: String, enums: String, bytes: String, oneofs: true });
});
process.stdout.write(JSON.stringify(decoded));
