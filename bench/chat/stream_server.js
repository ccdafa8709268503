#!/usr/bin/env node
'use strict';
// Stream server of the chat benchmark: the local platform's Socket.IO servers
// (tests/fakeplatform/lib/sockets.js) on an HTTPS port of their own, with the
// platform's test CA, plus a small plain-HTTP control API:
//   POST /stream {count, interval_ms, first_id}  emits `count` chat envelopes
//        with ids from first_id on to every "/chat" client: in chunks as fast
//        as the loop allows when interval_ms is 0, else one every
//        interval_ms; answers at once
//   GET  /result   {emitted, acked, emit_ns, ack_ns} (monotonic clock, ns, as text)
//   GET  /connected {count}
// Prints one JSON line {port, control_port, ca_file} once it listens.
//   node stream_server.js STATE_DIR
process.env.VL_FAKEPLATFORM_QUIET = '1';
const path = require('path');
const fs = require('fs');
const https = require('https');
const http = require('http');

const fakeplatform = path.resolve(__dirname, '..', '..', 'tests', 'fakeplatform');
const { Sockets } = require(path.join(fakeplatform, 'lib', 'sockets'));
const { ensureCertificates } = require(path.join(fakeplatform, 'lib', 'certs'));
const { protoType } = require(path.join(fakeplatform, 'lib', 'proto'));
const { FIRST_ID, envelopeObject, acknowledgedSeq } = require('./envelopes');

const stateDir = path.resolve(process.argv[2] || fs.mkdtempSync('/tmp/bench-chat-'));
fs.mkdirSync(stateDir, { recursive: true });
const tls = ensureCertificates(stateDir);
const ZEPMSG = protoType('comproto.ZEPMSG');

let run = { count: 0, firstId: FIRST_ID, emitted: 0, acked: 0, emitNs: [], ackNs: [] };

const server = https.createServer({ key: fs.readFileSync(tls.key), cert: fs.readFileSync(tls.cert) });
// The events are answered here; the platform's own recorder is not needed.
const recorder = { addEvent() {}, addHandshake() {} };
const sockets = new Sockets(server, recorder, { pingInterval: 25000, pingTimeout: 20000 });
const chat = sockets.server('/chat').of('/chat');
chat.on('connection', (socket) => {
  socket.on('kqComProto', (bytes) => {
    const seq = acknowledgedSeq(ZEPMSG.decode(bytes), run.firstId);
    if (seq < 0 || seq >= run.count || run.ackNs[seq] !== undefined) return;
    run.ackNs[seq] = process.hrtime.bigint();
    run.acked++;
  });
});

function stream(count, intervalMs, firstId) {
  // Encoded before the clock starts: what is measured is delivery and dispatch.
  const now = Date.now();
  const payloads = [];
  for (let seq = 0; seq < count; seq++) {
    payloads.push(Buffer.from(ZEPMSG.encode(ZEPMSG.fromObject(envelopeObject(seq, now, firstId))).finish()));
  }
  run = { count, firstId, emitted: 0, acked: 0, emitNs: new Array(count), ackNs: new Array(count) };
  const current = run;
  const emitOne = () => {
    const seq = current.emitted++;
    current.emitNs[seq] = process.hrtime.bigint();
    chat.emit('kqComProto', payloads[seq]);
  };
  if (intervalMs > 0) {
    const tick = () => {
      if (current !== run || current.emitted >= count) return;
      emitOne();
      setTimeout(tick, intervalMs);
    };
    tick();
  } else {
    const chunk = () => {
      if (current !== run) return;
      for (let i = 0; i < 64 && current.emitted < count; i++) emitOne();
      if (current.emitted < count) setImmediate(chunk);
    };
    chunk();
  }
}

function readBody(req) {
  return new Promise((resolve) => {
    const parts = [];
    req.on('data', (c) => parts.push(c));
    req.on('end', () => {
      const text = Buffer.concat(parts).toString('utf8');
      try {
        resolve(text ? JSON.parse(text) : {});
      } catch (e) {
        resolve({});
      }
    });
  });
}

const control = http.createServer(async (req, res) => {
  const body = await readBody(req);
  let result;
  if (req.method === 'POST' && req.url === '/stream') {
    stream(Number(body.count) || 0, Number(body.interval_ms) || 0, Number(body.first_id) || FIRST_ID);
    result = { ok: true };
  } else if (req.method === 'GET' && req.url === '/result') {
    result = {
      emitted: run.emitted,
      acked: run.acked,
      emit_ns: run.emitNs.map((t) => (t === undefined ? '' : t.toString())),
      ack_ns: run.ackNs.map((t) => (t === undefined ? '' : t.toString())),
      first_id: run.firstId,
    };
  } else if (req.method === 'GET' && req.url === '/connected') {
    result = { count: chat.sockets.size };
  } else {
    res.writeHead(404);
    res.end();
    return;
  }
  const text = JSON.stringify(result);
  res.writeHead(200, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
});

server.listen(0, '127.0.0.1', () => {
  control.listen(0, '127.0.0.1', () => {
    console.log(JSON.stringify({ port: server.address().port, control_port: control.address().port, ca_file: tls.caCert }));
  });
});

// Ends with the program that started it.
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
