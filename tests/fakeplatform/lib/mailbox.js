'use strict';
// The chat server's mailbox (`--chat-mailbox FILE`): envelopes posted for the
// user wait until the client has acknowledged every circle activity, comment
// and like in them. A "/chat" connection gets the waiting ones when it asks
// for history (PULLHISTORY), and those posted later at once; nothing is sent
// twice on one connection, but a connection that is lost before its
// acknowledgement arrived leaves the envelope waiting for the next one.
//
// Everything lives in a journal of JSON lines, appended synchronously, so it
// outlives the server's process (a soak kills it with SIGKILL) and a restart
// on the same file goes on where it stopped. The journal is also the record
// a test reads, per connection:
//   {"kind":"start","time_ms"}                    the server started (the
//        connections of an earlier process are gone without a "close")
//   {"kind":"post","id","data_base64","time_ms"}  an envelope posted (lines of
//        this kind may be appended while the server is stopped: they are read
//        at its next start)
//   {"kind":"open"|"close","nsp","socket","time_ms"[,"reason"]}  connections of
//        "/chat" and "/edu"
//   {"kind":"pull","socket","time_ms"}            a history request
//   {"kind":"deliver","socket","id","time_ms"[,"again":true]}  an envelope
//        sent ("again": by POST /mailbox/resend, acknowledged or not)
//   {"kind":"ack","socket","id","time_ms"}        an acknowledgement, with the
//        id of the envelope whose items it names exactly (null: none)
const fs = require('fs');
const { protoType } = require('./proto');
const { log } = require('./log');

const PULLHISTORY = 30;

// What an acknowledgement names for the items of an envelope: the circle
// activities, comments and likes, as the client acknowledges them.
function envelopeKeys(envelope) {
  const keys = [];
  for (const block of envelope.zepMsgContent || []) {
    for (const a of block.msgActivityList || []) {
      if (a.fandomInfo) keys.push(`a:${a.fandomInfo.activityId}`);
    }
    for (const c of block.msgCommentList || []) {
      if (c.fandomInfo) keys.push(`c:${c.fandomInfo.activityId}:${c.commentId}`);
    }
    for (const l of block.msgLikeList || []) {
      if (l.fandomInfo) keys.push(`l:${l.fandomInfo.activityId}:${l.likeId}`);
    }
  }
  return keys.sort().join(',');
}

function ackKeys(envelope) {
  const keys = [];
  for (const block of envelope.zepMsgContent || []) {
    for (const ack of block.msgSysAckList || []) {
      for (const item of ack.msgContentList || []) {
        if (item.activity) keys.push(`a:${item.activity.activityId}`);
        else if (item.comment) keys.push(`c:${item.comment.activityId}:${item.comment.commentId}`);
        else if (item.like) keys.push(`l:${item.like.activityId}:${item.like.likeId}`);
      }
    }
  }
  return keys.sort().join(',');
}

function isPullHistory(envelope) {
  return (envelope.zepMsgContent || []).some((b) => (b.msgSysList || []).some((s) => s.type === PULLHISTORY));
}

class Mailbox {
  constructor(ctx, file) {
    this.ctx = ctx;
    this.file = file;
    this.ZEPMSG = protoType('comproto.ZEPMSG');
    this.waiting = new Map();  // id -> {bytes, keys}, in post order
    this.posted = new Map();   // keys -> id of every envelope posted, also acknowledged ones
    this.bytesOf = new Map();  // id -> bytes of every envelope posted
    this.sentOn = new Map();   // socket id -> ids sent on it
    this.nextId = 1;
    this.replay();
    this.write({ kind: 'start' });
    ctx.sockets.addObserver(this);
  }

  // Reads what an earlier run (or a poster, while the server was stopped) left.
  replay() {
    if (!fs.existsSync(this.file)) return;
    for (const line of fs.readFileSync(this.file, 'utf8').split('\n')) {
      if (!line.trim()) continue;
      let entry;
      try {
        entry = JSON.parse(line);
      } catch (e) {
        continue;  // a line cut short by a kill
      }
      if (entry.kind === 'post') this.keep(String(entry.id), Buffer.from(entry.data_base64, 'base64'));
      else if (entry.kind === 'ack' && entry.id !== null) this.waiting.delete(String(entry.id));
      if (entry.kind === 'post' && /^\d+$/.test(String(entry.id))) {
        this.nextId = Math.max(this.nextId, Number(entry.id) + 1);
      }
    }
    log('mailbox: waiting', this.waiting.size);
  }

  write(entry) {
    fs.appendFileSync(this.file, `${JSON.stringify({ ...entry, time_ms: Date.now() })}\n`);
  }

  keep(id, bytes) {
    const keys = envelopeKeys(this.ZEPMSG.decode(bytes));
    this.waiting.set(id, { bytes, keys });
    this.posted.set(keys, id);
    this.bytesOf.set(id, bytes);
  }

  post(bytes, id) {
    const key = id === undefined || id === null ? String(this.nextId++) : String(id);
    this.keep(key, bytes);
    this.write({ kind: 'post', id: key, data_base64: bytes.toString('base64') });
    let delivered = 0;
    for (const socket of this.chat().sockets.values()) {
      if (this.sentOn.has(socket.id)) delivered += this.send(socket, key);
    }
    return { id: key, delivered };
  }

  chat() {
    return this.ctx.sockets.server('/chat').of('/chat');
  }

  send(socket, id) {
    const sent = this.sentOn.get(socket.id);
    const item = this.waiting.get(id);
    if (!item || sent.has(id)) return 0;
    sent.add(id);
    this.write({ kind: 'deliver', socket: socket.id, id });
    socket.emit('kqComProto', item.bytes);
    return 1;
  }

  // Sends a posted envelope once more to every "/chat" connection, whether
  // or not it was acknowledged: what a server does that went down before it
  // read the acknowledgement, told to do it at once.
  resend(id) {
    const key = String(id);
    const bytes = this.bytesOf.get(key);
    if (!bytes) {
      const err = new Error(`no posted envelope ${key}`);
      err.status = 404;
      throw err;
    }
    let delivered = 0;
    for (const socket of this.chat().sockets.values()) {
      if (this.sentOn.has(socket.id)) this.sentOn.get(socket.id).add(key);
      this.write({ kind: 'deliver', socket: socket.id, id: key, again: true });
      socket.emit('kqComProto', bytes);
      delivered += 1;
    }
    return { id: key, delivered };
  }

  onConnect(nsp, socket) {
    this.write({ kind: 'open', nsp, socket: socket.id });
  }

  onDisconnect(nsp, socket, reason) {
    this.sentOn.delete(socket.id);
    this.write({ kind: 'close', nsp, socket: socket.id, reason });
  }

  onEvent(nsp, socket, event, args) {
    if (nsp !== '/chat' || event !== 'kqComProto' || !Buffer.isBuffer(args[0])) return;
    let envelope;
    try {
      envelope = this.ZEPMSG.decode(args[0]);
    } catch (e) {
      log('mailbox: chat envelope that does not parse:', e.message);
      return;
    }
    if (isPullHistory(envelope)) {
      this.write({ kind: 'pull', socket: socket.id });
      if (!this.sentOn.has(socket.id)) this.sentOn.set(socket.id, new Set());
      for (const id of [...this.waiting.keys()]) this.send(socket, id);
      return;
    }
    const id = this.posted.get(ackKeys(envelope));
    this.write({ kind: 'ack', socket: socket.id, id: id === undefined ? null : id });
    if (id !== undefined) this.waiting.delete(id);
  }

  // `eventArgs` reads a body as POST /events/push does.
  controlRoutes(eventArgs) {
    return [
      ['POST', /^\/mailbox$/, (m, q, body) => this.post(eventArgs(body)[0], body.id)],
      ['GET', /^\/mailbox$/, () => ({ waiting: [...this.waiting.keys()], file: this.file })],
      ['POST', /^\/mailbox\/resend$/, (m, q, body) => this.resend(body.id)],
    ];
  }
}

module.exports = { Mailbox };
