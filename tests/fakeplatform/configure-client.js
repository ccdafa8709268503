#!/usr/bin/env node
'use strict';
// Points the client's settings at a running local platform server:
//   node configure-client.js READY_JSON CONFIG_HOME
// writes the group [server] of CONFIG_HOME/quenbit/VLVezudiderorirIvovev.conf
// (Qt's native INI format on Linux), keeping every other group of the file.
const fs = require('fs');
const path = require('path');

function fail(message) {
  console.error(`configure-client: ${message}`);
  process.exit(2);
}

// QSettings' INI escaping of a text value: backslash, quote and control
// characters escaped, UTF-16 units outside printable ASCII as \xNNNN (as Qt
// writes them without an INI codec; a hex digit right after such an escape is
// escaped too), and quotes around values with leading/trailing blanks, ";" or ",".
function iniValue(text) {
  let out = '';
  let escapeNextIfDigit = false;
  for (let i = 0; i < text.length; i++) {
    const ch = text[i];
    const unit = text.charCodeAt(i);
    const simple = { '\\': '\\\\', '"': '\\"', '\n': '\\n', '\r': '\\r', '\t': '\\t' }[ch];
    if (simple) {
      out += simple;
      escapeNextIfDigit = false;
    } else if (unit < 0x20 || unit >= 0x7f || (escapeNextIfDigit && /[0-9a-fA-F]/.test(ch))) {
      out += `\\x${unit.toString(16)}`;
      escapeNextIfDigit = true;
    } else {
      out += ch;
      escapeNextIfDigit = false;
    }
  }
  return /^\s|\s$|[;,]/.test(out) ? `"${out}"` : out;
}

function replaceGroup(text, group, entries) {
  const lines = text.split(/\r?\n/);
  const out = [];
  let skipping = false;
  for (const line of lines) {
    const header = /^\s*\[(.*)\]\s*$/.exec(line);
    if (header) skipping = header[1] === group;
    if (!skipping) out.push(line);
  }
  while (out.length > 0 && out[out.length - 1].trim() === '') out.pop();
  if (out.length > 0) out.push('');
  out.push(`[${group}]`);
  for (const [key, value] of entries) out.push(`${key}=${iniValue(value)}`);
  out.push('');
  return out.join('\n');
}

function main() {
  const [readyFile, configHome] = process.argv.slice(2);
  if (!readyFile || !configHome) fail('usage: configure-client.js READY_JSON CONFIG_HOME');
  let ready;
  try {
    ready = JSON.parse(fs.readFileSync(readyFile, 'utf8'));
  } catch (e) {
    fail(`cannot read ${readyFile}: ${e.message}`);
  }
  if (!ready.port || !ready.ca_file) fail(`${readyFile} has no "port" or "ca_file"`);
  const origin = `https://127.0.0.1:${ready.port}`;
  const entries = [
    ['agreement_url', `${origin}/agreement.html`],
    ['api_root', `${origin}/`],
    ['ca_certificates', path.resolve(ready.ca_file)],
    ['chat_origin', origin],
    ['edu_origin', origin],
    ['storage_hosts', '127.0.0.1'],
    ['upload_host', `${origin}/upload`],
    ['web_root', `${origin}/`],
  ];
  const dir = path.join(configHome, 'quenbit');
  const file = path.join(dir, 'VLVezudiderorirIvovev.conf');
  fs.mkdirSync(dir, { recursive: true });
  const before = fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '';
  const temp = `${file}.${process.pid}.tmp`;
  fs.writeFileSync(temp, replaceGroup(before, 'server', entries));
  fs.renameSync(temp, file);
  console.log(`configure-client: ${file} points at ${origin}`);
}

main();
