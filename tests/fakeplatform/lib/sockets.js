'use strict';
// The two Socket.IO v4 servers on the HTTPS server: the chat server (path
// "/socket.io/", namespace "/chat", event "kqComProto") and the classroom
// server (path "/vledu.socket/", namespace "/edu", event "vlEduProto").
const { Server } = require('socket.io');
const { log } = require('./log');

const CHANNELS = {
  '/chat': { path: '/socket.io/', event: 'kqComProto' },
  '/edu': { path: '/vledu.socket/', event: 'vlEduProto' },
};

class Sockets {
  constructor(httpsServer, recorder, options) {
    this.recorder = recorder;
    this.refused = new Set();
    this.observers = [];
    this.servers = {};
    for (const [nsp, channel] of Object.entries(CHANNELS)) {
      const io = new Server(httpsServer, {
        path: channel.path,
        serveClient: false,
        destroyUpgrade: false,  // the other server on the same HTTPS server may take the upgrade
        pingInterval: options.pingInterval,
        pingTimeout: options.pingTimeout,
        maxHttpBufferSize: 16 * 1024 * 1024,
      });
      this.servers[nsp] = io;
      const namespace = io.of(nsp);
      namespace.use((socket, next) => {
        const refused = this.refused.has(nsp);
        recorder.addHandshake(nsp, socket, refused);
        if (refused) {
          log('socket refused', nsp);
          next(new Error('connection refused by the test'));
        } else {
          next();
        }
      });
      namespace.on('connection', (socket) => {
        log('socket connected', nsp, socket.id);
        for (const o of this.observers) o.onConnect(nsp, socket);
        socket.onAny((event, ...args) => {
          if (!this.unrecorded || !this.unrecorded(nsp)) recorder.addEvent(nsp, socket.id, event, args);
          if (this.onEvent) this.onEvent(nsp, socket, event, args);
          for (const o of this.observers) o.onEvent(nsp, socket, event, args);
        });
        socket.on('disconnect', (reason) => {
          log('socket disconnected', nsp, socket.id, reason);
          for (const o of this.observers) o.onDisconnect(nsp, socket, reason);
        });
      });
    }
  }

  // Told of every connection, event and disconnect of both namespaces:
  // {onConnect(nsp, socket), onEvent(nsp, socket, event, args), onDisconnect(nsp, socket, reason)}.
  addObserver(observer) {
    this.observers.push(observer);
  }

  server(nsp) {
    const io = this.servers[nsp];
    if (!io) throw new Error(`unknown namespace ${nsp}; use /chat or /edu`);
    return io;
  }

  static defaultEvent(nsp) {
    return CHANNELS[nsp] ? CHANNELS[nsp].event : null;
  }

  push(nsp, event, args) {
    const namespace = this.server(nsp).of(nsp);
    namespace.emit(event || Sockets.defaultEvent(nsp), ...args);
    return namespace.sockets.size;
  }

  connected(nsp) {
    return this.server(nsp).of(nsp).sockets.size;
  }

  // close: true ends the whole connection without a goodbye (the client sees
  // a lost transport and reconnects); false disconnects the namespace only
  // ("io server disconnect", after which a client does not reconnect).
  drop(nsp, close) {
    const namespace = this.server(nsp).of(nsp);
    const sockets = [...namespace.sockets.values()];
    for (const socket of sockets) {
      if (close) socket.conn.close();
      else socket.disconnect(false);
    }
    return sockets.length;
  }

  refuse(nsp, refuse) {
    this.server(nsp);
    if (refuse) this.refused.add(nsp);
    else this.refused.delete(nsp);
  }

  // New connections take these; the engine reads them per connection.
  setPing(nsp, interval, timeout) {
    const targets = nsp ? [this.server(nsp)] : Object.values(this.servers);
    for (const io of targets) {
      if (Number.isFinite(interval) && interval > 0) io.engine.opts.pingInterval = interval;
      if (Number.isFinite(timeout) && timeout > 0) io.engine.opts.pingTimeout = timeout;
    }
  }

  ping(nsp) {
    const opts = this.server(nsp).engine.opts;
    return { interval: opts.pingInterval, timeout: opts.pingTimeout };
  }

  // Stops the pings of the current connections of a namespace (and their
  // timeout), so a client can be seen to notice a server that went silent.
  silence(nsp) {
    let count = 0;
    for (const socket of this.server(nsp).of(nsp).sockets.values()) {
      const conn = socket.conn;
      clearTimeout(conn.pingIntervalTimer);
      clearTimeout(conn.pingTimeoutTimer);
      conn.schedulePing = () => {};
      conn.resetPingTimeout = () => {};
      count++;
    }
    return count;
  }

  // Stops (or starts again) reading from the current connections of a
  // namespace: what their clients send waits in TCP, as with a server that
  // falls behind.
  pauseReading(nsp, paused) {
    let count = 0;
    for (const socket of this.server(nsp).of(nsp).sockets.values()) {
      const ws = socket.conn.transport && socket.conn.transport.socket;
      const tcp = ws && ws._socket;
      if (!tcp) continue;
      if (paused) tcp.pause();
      else tcp.resume();
      count++;
    }
    return count;
  }

  close() {
    for (const io of Object.values(this.servers)) io.close();
  }
}

module.exports = { Sockets, CHANNELS };
