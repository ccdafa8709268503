#!/usr/bin/env node
'use strict';
// The local platform server: HTTPS API, the chat and classroom Socket.IO
// servers, the upload host and the image host on one HTTPS port of 127.0.0.1,
// and a plain-HTTP control API for tests. See README.md.
//
//   node server.js --state-dir DIR [--port N] [--control-port N] [--demo]
//                  [--parent-pid PID] [--ping-interval MS] [--ping-timeout MS]
//                  [--chat-mailbox FILE]
const fs = require('fs');
const path = require('path');
const https = require('https');
const { ensureCertificates } = require('./lib/certs');
const { Recorder } = require('./lib/recorder');
const { ReplyTable } = require('./lib/replies');
const { UploadHost } = require('./lib/upload');
const { ImageHost } = require('./lib/images');
const { WebHost } = require('./lib/webhost');
const { Sockets } = require('./lib/sockets');
const { Classroom } = require('./lib/classroom');
const { Mailbox } = require('./lib/mailbox');
const { Flood } = require('./lib/flood');
const { TlsFaults } = require('./lib/tlsfaults');
const { createRequestHandler } = require('./lib/api');
const { createControlServer } = require('./lib/control');
const { log } = require('./lib/log');

function parseArgs(argv) {
  const opts = { stateDir: null, port: 0, controlPort: 0, demo: false, parentPid: 0,
    pingInterval: 25000, pingTimeout: 20000, chatMailbox: null };
  const number = (i) => {
    const n = Number(argv[i]);
    if (!Number.isInteger(n) || n < 0) fail(`${argv[i - 1]} needs a whole number`);
    return n;
  };
  for (let i = 0; i < argv.length; i++) {
    switch (argv[i]) {
      case '--state-dir': opts.stateDir = argv[++i]; break;
      case '--port': opts.port = number(++i); break;
      case '--control-port': opts.controlPort = number(++i); break;
      case '--demo': opts.demo = true; break;
      case '--parent-pid': opts.parentPid = number(++i); break;
      case '--ping-interval': opts.pingInterval = number(++i); break;
      case '--ping-timeout': opts.pingTimeout = number(++i); break;
      case '--chat-mailbox': opts.chatMailbox = argv[++i]; break;
      default: fail(`unknown argument ${argv[i]}`);
    }
  }
  if (!opts.stateDir) fail('--state-dir DIR is needed');
  return opts;
}

function fail(message) {
  console.error(`fakeplatform: ${message}`);
  process.exit(2);
}

function listen(server, port) {
  return new Promise((resolve, reject) => {
    let tries = 0;
    const attempt = () => {
      const onError = (e) => {
        // A restart on the same port may race the old process' socket.
        if (e.code === 'EADDRINUSE' && port !== 0 && ++tries < 50) setTimeout(attempt, 100);
        else reject(e);
      };
      server.once('error', onError);
      server.listen(port, '127.0.0.1', () => {
        server.removeListener('error', onError);
        resolve(server.address().port);
      });
    };
    attempt();
  });
}

function writeAtomically(file, text) {
  const temp = `${file}.${process.pid}.tmp`;
  fs.writeFileSync(temp, text);
  fs.renameSync(temp, file);
}

// Ends the server when the process that started it is gone, so a crashed
// test leaves nothing running.
function watchParent(parentPid) {
  const startPpid = process.ppid;
  setInterval(() => {
    if (parentPid > 0) {
      try {
        process.kill(parentPid, 0);
      } catch (e) {
        if (e.code === 'ESRCH') process.exit(0);
      }
    } else if (process.ppid !== startPpid) {
      process.exit(0);
    }
  }, 500).unref();
}

async function main() {
  const opts = parseArgs(process.argv.slice(2));
  const stateDir = path.resolve(opts.stateDir);
  fs.mkdirSync(stateDir, { recursive: true });
  const readyFile = path.join(stateDir, 'ready.json');
  fs.rmSync(readyFile, { force: true });
  watchParent(opts.parentPid);

  const tls = ensureCertificates(stateDir);
  let port = 0;
  const ctx = {
    recorder: new Recorder(),
    replies: new ReplyTable(),
    upload: new UploadHost(),
    demo: null,
    port: () => port,
    origin: () => `https://127.0.0.1:${port}`,
  };
  ctx.images = new ImageHost(ctx.upload);
  ctx.web = new WebHost(ctx);
  if (opts.demo) ctx.demo = require('./lib/demo').createDemo(ctx);

  const credentials = { key: fs.readFileSync(tls.key), cert: fs.readFileSync(tls.cert) };
  const server = https.createServer({ ...credentials, noDelay: true }, createRequestHandler(ctx));
  server.on('secureConnection', (socket) => socket.setNoDelay(true));
  ctx.tlsFaults = new TlsFaults(server, stateDir, credentials);
  ctx.sockets = new Sockets(server, ctx.recorder, { pingInterval: opts.pingInterval, pingTimeout: opts.pingTimeout });
  ctx.classroom = new Classroom(ctx, stateDir);
  ctx.flood = new Flood(ctx);
  if (opts.chatMailbox) ctx.mailbox = new Mailbox(ctx, path.resolve(opts.chatMailbox));
  if (opts.demo) ctx.reports = require('./lib/reports').createReports(ctx);
  port = await listen(server, opts.port);
  ctx.upload.origin = ctx.origin();
  const control = createControlServer(ctx);
  const controlPort = await listen(control, opts.controlPort);

  const ready = {
    port,
    control_port: controlPort,
    ca_file: tls.caCert,
    api_root: `${ctx.origin()}/`,
    origin: ctx.origin(),
    upload_host: `${ctx.origin()}/upload`,
    files_root: `${ctx.origin()}/files/`,
    demo: opts.demo,
    pid: process.pid,
  };
  writeAtomically(readyFile, `${JSON.stringify(ready, null, 2)}\n`);
  log(`listening on ${ctx.origin()} (control http://127.0.0.1:${controlPort})${opts.demo ? ' with demo data' : ''}`);

  for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) process.on(signal, () => process.exit(0));
}

main().catch((e) => fail(e.stack || e.message));
