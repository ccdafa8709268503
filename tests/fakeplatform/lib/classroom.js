'use strict';
// The classroom server's own answers on "/edu": audience-count queries are
// answered with the count a test (or the demo) set, and bullets from
// listeners are pushed on request. Also the loopback receivers of live
// pushes: an ffmpeg listening on an RTMP address of 127.0.0.1 that writes
// what arrives to a file, so a test can probe the stream the client pushed.
const fs = require('fs');
const net = require('net');
const path = require('path');
const crypto = require('crypto');
const { spawn } = require('child_process');
const { protoType } = require('./proto');
const { log } = require('./log');

const QUERY = 40;
const SLIDE_INFO = 1;
const EVENT_LIVEON = 1;

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

class Classroom {
  constructor(ctx, stateDir) {
    this.ctx = ctx;
    this.stateDir = stateDir;
    this.audience = ctx.demo ? 3 : 0;
    this.receivers = [];
    ctx.sockets.onEvent = (nsp, socket, event, args) => this.onEvent(nsp, socket, event, args);
    process.on('exit', () => this.stopReceivers());
  }

  envelopeType() {
    return protoType('eduproto.VLEDUMSG');
  }

  onEvent(nsp, socket, event, args) {
    if (nsp !== '/edu' || event !== 'vlEduProto' || !Buffer.isBuffer(args[0])) return;
    let envelope;
    try {
      envelope = this.envelopeType().decode(args[0]);
    } catch (e) {
      log('edu envelope that does not parse:', e.message);
      return;
    }
    for (const block of envelope.msgContent || []) {
      for (const sys of block.msgSys || []) {
        if (sys.type === QUERY && sys.query && sys.query.type === SLIDE_INFO) this.answerQuery(socket, envelope, sys.query);
      }
      for (const ev of block.msgEvent || []) {
        if (ev.type === EVENT_LIVEON && this.ctx.demo) this.greet(socket, envelope);
      }
    }
  }

  answerQuery(socket, envelope, query) {
    const answer = {
      routeType: 2,
      version: '0.1',
      whenCreated: Date.now(),
      context: envelope.context,
      msgContent: [{ msgSys: [{ type: QUERY, query: { type: SLIDE_INFO, method: 0, params: query.params,
        content: JSON.stringify({ userCount: this.audience }) } }] }],
    };
    socket.emit('vlEduProto', Buffer.from(this.envelopeType().encode(answer).finish()));
  }

  // The demo's listener says hello when a report goes live.
  greet(socket, envelope) {
    setTimeout(() => socket.emit('vlEduProto', this.bulletEnvelope({ user_id: 2, alias: '李老师', nickname: '李老师',
      content: '李老师：老师好，声音很清楚！', font_size: 1, context: envelope.context })), 1500).unref();
  }

  bulletEnvelope(b) {
    const author = { userid: b.user_id || 0, nickname: b.nickname || '', alias: b.alias || '', portraitQC: b.portrait || '' };
    return Buffer.from(this.envelopeType().encode({
      routeType: 2,
      version: '0.1',
      whenCreated: Date.now(),
      context: b.context || undefined,
      msgContent: [{ msgBullet: [{ author, content: b.content || '', fontSize: b.font_size || 0 }] }],
    }).finish());
  }

  pushBullet(b) {
    return this.ctx.sockets.push('/edu', 'vlEduProto', [this.bulletEnvelope(b)]);
  }

  // One receiver per call: ffmpeg takes one connection, copies its streams
  // into an FLV file and ends with the push.
  async startReceiver() {
    const port = await freePort();
    const key = crypto.randomBytes(6).toString('hex');
    const dir = path.join(this.stateDir, 'rtmp');
    fs.mkdirSync(dir, { recursive: true });
    const file = path.join(dir, `${key}.flv`);
    const url = `rtmp://127.0.0.1:${port}/live/${key}`;
    const child = spawn(process.env.VL_FFMPEG || 'ffmpeg', ['-hide_banner', '-loglevel', 'error', '-y',
      '-listen', '1', '-i', url, '-c', 'copy', '-f', 'flv', file], { stdio: ['ignore', 'ignore', 'pipe'] });
    const receiver = { id: this.receivers.length + 1, url, file, child, exited: false, code: null, stderr: '' };
    child.stderr.on('data', (d) => { receiver.stderr = (receiver.stderr + d.toString()).slice(-4000); });
    child.on('exit', (code) => { receiver.exited = true; receiver.code = code; });
    this.receivers.push(receiver);
    log('rtmp receiver', receiver.id, 'listening');
    return this.describe(receiver);
  }

  describe(r) {
    let size = 0;
    try {
      size = fs.statSync(r.file).size;
    } catch (e) {
      size = 0;
    }
    return { id: r.id, url: r.url, file: r.file, size, exited: r.exited, code: r.code, stderr: r.stderr };
  }

  stopReceivers() {
    for (const r of this.receivers) if (!r.exited) r.child.kill('SIGKILL');
  }

  controlRoutes() {
    return [
      ['POST', /^\/edu\/audience$/, (m, q, body) => {
        this.audience = Number(body.count) || 0;
        return { ok: true };
      }],
      ['POST', /^\/edu\/bullets$/, (m, q, body) => ({ delivered: this.pushBullet(body) })],
      ['POST', /^\/rtmp\/receivers$/, () => this.startReceiver()],
      ['GET', /^\/rtmp\/receivers$/, () => this.receivers.map((r) => this.describe(r))],
      ['DELETE', /^\/rtmp\/receivers$/, () => {
        this.stopReceivers();
        this.receivers = [];
        return { ok: true };
      }],
    ];
  }
}

module.exports = { Classroom };
