'use strict';
// A flood of like envelopes on "/chat", for tests and benchmarks of a client
// that cannot keep up: POST /events/flood starts one, GET /events/flood
// reads how far it got, DELETE /events/flood stops it (README.md). Each
// envelope holds one circle like with an id of its own (first_id,
// first_id + 1, ...), so a client counts and shows every one. The flood
// emits up to `per_second` envelopes a second in ticks of 10 ms, but only
// while each connection has taken what it was given before (its engine's
// write queue is empty and its WebSocket holds little unsent): like a server
// that keeps no queue of its own for a slow client, it leaves the backlog to
// TCP, so its pings reach the client behind what the connection holds and
// no more. With `window`, no more than
// that many are unacknowledged at once. While a flood is counted, the events
// clients emit on its namespace are counted here (the acknowledgements of
// its likes) instead of recorded.
const { protoType } = require('./proto');

const TICK_MS = 10;
// What a connection may hold unsent in the server before the flood waits:
// the engine's queue empty, and less than this in the WebSocket's buffer.
const SERVER_BUFFER_BYTES = 64 * 1024;

function backedUp(socket) {
  const transport = socket.conn.transport;
  return socket.conn.writeBuffer.length > 0 || !transport.writable
    || (transport.socket && transport.socket.bufferedAmount > SERVER_BUFFER_BYTES);
}

// Emits no more: what was emitted is the flood's length, and its end is kept.
function endEmission(run) {
  clearInterval(run.timer);
  run.count = run.emitted;
  if (!run.endedMs) run.endedMs = Date.now();
}

function varint(value) {
  const bytes = [];
  let v = BigInt(value);
  do {
    let byte = Number(v & 0x7fn);
    v >>= 7n;
    if (v > 0n) byte |= 0x80;
    bytes.push(byte);
  } while (v > 0n);
  return Buffer.from(bytes);
}

// The envelope encoded once; the like id is written over its varint, whose
// length stays that of the first id's (ids of one flood that need another
// length get a template of their own).
class LikeEnvelopes {
  constructor(spec) {
    this.ZEPMSG = protoType('comproto.ZEPMSG');
    this.spec = spec;
    this.templates = new Map();
  }

  message(likeId) {
    const { receiver, group, activity, author, now } = this.spec;
    return this.ZEPMSG.fromObject({
      type: 'S2C', version: '0.7', pri: 'HIGH', whenCreated: now, whenSent: now, receiverId: receiver,
      zepMsgContent: [{ msgLikeList: [{ mode: 'FANDOM', likeId, likeAuthor: { id: author }, timestamp: now,
        fandomInfo: { activityAuthor: { id: receiver }, groupId: group, activityId: activity } }] }],
    });
  }

  template(length, likeId) {
    let t = this.templates.get(length);
    if (t) return t;
    const bytes = Buffer.from(this.ZEPMSG.encode(this.message(likeId)).finish());
    const other = Buffer.from(this.ZEPMSG.encode(this.message(BigInt(likeId) ^ 1n)).finish());
    const offset = bytes.findIndex((b, i) => b !== other[i]);
    t = { bytes, offset };
    this.templates.set(length, t);
    return t;
  }

  encode(likeId) {
    const id = varint(likeId);
    const t = this.template(id.length, likeId);
    const bytes = Buffer.from(t.bytes);
    id.copy(bytes, t.offset);
    return bytes;
  }
}

// Which of the flood's envelopes were acknowledged, by their index.
class AckedSet {
  constructor() {
    this.bits = new Uint8Array(1 << 16);
    this.count = 0;
  }

  add(index) {
    const byte = index >> 3;
    if (byte >= this.bits.length) {
      const grown = new Uint8Array(Math.max(this.bits.length * 2, byte + 1));
      grown.set(this.bits);
      this.bits = grown;
    }
    const bit = 1 << (index & 7);
    if (!(this.bits[byte] & bit)) {
      this.bits[byte] |= bit;
      this.count++;
    }
  }
}

class Flood {
  constructor(ctx) {
    this.ctx = ctx;
    this.run = null;
    this.ACK = protoType('comproto.ZEPMSG');
    ctx.sockets.addObserver(this);
    ctx.sockets.unrecorded = (nsp) => this.run !== null && this.run.nsp === nsp && this.run.counting;
  }

  start(body) {
    const perSecond = Number(body.per_second) > 0 ? Number(body.per_second) : 1000;
    const seconds = Number(body.seconds) > 0 ? Number(body.seconds) : 10;
    const spec = {
      receiver: Number(body.receiver) || 4711,
      group: Number(body.group) || 7,
      activity: Number(body.activity) || 70,
      author: Number(body.author) || 5,
      now: Date.now(),
    };
    this.stop();
    const run = {
      nsp: body.nsp || '/chat',
      firstId: BigInt(body.first_id || 1000000),
      // At most `count` envelopes (0: as many as `seconds` take).
      count: Number.isInteger(body.count) && body.count > 0 ? body.count : Infinity,
      // At most `window` envelopes emitted and not yet acknowledged (0: no limit).
      window: Number.isInteger(body.window) && body.window > 0 ? body.window : Infinity,
      perSecond,
      untilMs: Date.now() + seconds * 1000,
      emitted: 0,
      acked: new AckedSet(),
      heldTicks: 0,
      startedMs: Date.now(),
      endedMs: 0,
      counting: true,
      envelopes: new LikeEnvelopes(spec),
      // Bytes that do not parse as an envelope, for a client's refusals.
      garbage: body.garbage === true ? Buffer.from([0x0a, 0xff, 0x01]) : null,
      timer: null,
    };
    this.run = run;
    const namespace = this.ctx.sockets.server(run.nsp).of(run.nsp);
    const event = this.ctx.sockets.constructor.defaultEvent(run.nsp);
    const perTick = Math.max(1, Math.round((run.perSecond * TICK_MS) / 1000));
    const tick = () => {
      if (this.run !== run) return;
      if (Date.now() >= run.untilMs) run.count = run.emitted;
      const sockets = [...namespace.sockets.values()];
      if (run.emitted < run.count && sockets.some(backedUp)) {
        run.heldTicks++;
        return;
      }
      for (let i = 0; i < perTick && run.emitted < run.count && run.emitted - run.acked.count < run.window; i++) {
        namespace.emit(event, run.garbage || run.envelopes.encode(run.firstId + BigInt(run.emitted)));
        run.emitted++;
      }
      if (run.emitted >= run.count) endEmission(run);
    };
    run.timer = setInterval(tick, TICK_MS);
    tick();
    return this.state();
  }

  stop() {
    if (this.run) {
      endEmission(this.run);
      this.run.counting = false;
    }
    return this.state();
  }

  // Emits no more, but goes on counting the acknowledgements of what it
  // emitted (until DELETE): a flood whose length the test learns at its end.
  end() {
    if (this.run) endEmission(this.run);
    return this.state();
  }

  state() {
    const run = this.run;
    if (!run) return { running: false, emitted: 0, acked: 0 };
    return {
      running: !run.endedMs,
      emitted: run.emitted,
      acked: run.acked.count,
      held_ticks: run.heldTicks,
      started_ms: run.startedMs,
      ended_ms: run.endedMs,
    };
  }

  // The acknowledgements of the flood's likes, by id.
  onEvent(nsp, socket, event, args) {
    const run = this.run;
    if (!run || !run.counting || nsp !== run.nsp || !Buffer.isBuffer(args[0])) return;
    let envelope;
    try {
      envelope = this.ACK.decode(args[0]);
    } catch (e) {
      return;
    }
    for (const block of envelope.zepMsgContent || []) {
      for (const ack of block.msgSysAckList || []) {
        for (const item of ack.msgContentList || []) {
          if (!item.like) continue;
          const offset = Number(BigInt(item.like.likeId.toString()) - run.firstId);
          if (offset >= 0 && offset < run.emitted) run.acked.add(offset);
        }
      }
    }
  }

  onConnect() {}

  onDisconnect() {}

  controlRoutes() {
    return [
      ['POST', /^\/events\/flood$/, (m, q, body) => this.start(body)],
      ['GET', /^\/events\/flood$/, () => this.state()],
      ['POST', /^\/events\/flood\/end$/, () => this.end()],
      ['DELETE', /^\/events\/flood$/, () => this.stop()],
    ];
  }
}

module.exports = { Flood, LikeEnvelopes };
