'use strict';
// TLS failures on demand: the next n connections to the HTTPS port present a
// certificate that the client does not trust, so their handshake fails on the
// client's side. Arming closes the idle keep-alive connections, so the
// client's next request needs a new connection and meets the failure.
const fs = require('fs');
const { ensureUntrustedCertificate } = require('./certs');

class TlsFaults {
  constructor(server, stateDir, trusted) {
    this.server = server;
    this.stateDir = stateDir;
    this.trusted = trusted;
    this.pending = 0;
    // tls.Server wraps a new connection with the current context before the
    // listeners added here run: this one counts it and puts the trusted
    // certificate back once the armed connections were served.
    server.on('connection', () => {
      if (this.pending === 0) return;
      this.pending -= 1;
      if (this.pending === 0) server.setSecureContext(this.trusted);
    });
  }

  failNext(connections) {
    const n = Number.isInteger(connections) && connections > 0 ? connections : 0;
    this.pending = n;
    if (n === 0) {
      this.server.setSecureContext(this.trusted);
      return;
    }
    const files = ensureUntrustedCertificate(this.stateDir);
    this.server.setSecureContext({ key: fs.readFileSync(files.key), cert: fs.readFileSync(files.cert) });
    this.server.closeIdleConnections();
  }
}

module.exports = { TlsFaults };
