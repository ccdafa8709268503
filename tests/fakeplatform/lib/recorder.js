'use strict';
// What the server saw: HTTPS requests (API, upload and image host alike),
// Socket.IO events and handshakes. Read and cleared through the control API.

function toBuffer(value) {
  if (Buffer.isBuffer(value)) return value;
  if (value instanceof ArrayBuffer) return Buffer.from(value);
  if (ArrayBuffer.isView(value)) return Buffer.from(value.buffer, value.byteOffset, value.byteLength);
  return null;
}

class Recorder {
  constructor() {
    this.requests = [];
    this.events = [];
    this.handshakes = [];
    this.seq = 0;
  }

  // `path` and `rawQuery` exactly as the request line carried them.
  addRequest(req, path, rawQuery, body, host) {
    const query = [];
    for (const [k, v] of new URLSearchParams(rawQuery)) query.push([k, v]);
    const rawHeaders = [];
    for (let i = 0; i + 1 < req.rawHeaders.length; i += 2) {
      rawHeaders.push([req.rawHeaders[i], req.rawHeaders[i + 1]]);
    }
    const entry = {
      seq: ++this.seq,
      time_ms: Date.now(),
      host,
      method: req.method,
      path,
      raw_query: rawQuery,
      query,
      headers: { ...req.headers },
      raw_headers: rawHeaders,
      body_base64: body.toString('base64'),
    };
    this.requests.push(entry);
    return entry;
  }

  addEvent(nsp, socketId, event, args) {
    const recorded = args.map((a) => {
      const bytes = toBuffer(a);
      return bytes ? { binary_base64: bytes.toString('base64') } : { json: a === undefined ? null : a };
    });
    this.events.push({
      seq: ++this.seq,
      nsp,
      socket_id: socketId,
      event,
      args: recorded,
      binary_args: recorded.filter((a) => 'binary_base64' in a).map((a) => a.binary_base64),
      received_ms: Date.now(),
    });
  }

  addHandshake(nsp, socket, refused) {
    const h = socket.handshake;
    this.handshakes.push({
      seq: ++this.seq,
      nsp,
      socket_id: socket.id,
      headers: { ...h.headers },
      query: { ...h.query },
      url: h.url,
      time_ms: Date.now(),
      refused,
    });
  }
}

module.exports = { Recorder };
