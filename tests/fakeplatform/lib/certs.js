'use strict';
// Test CA and server certificate (P-256 keys: quick to make), made with the openssl CLI into the state
// folder. Present files are reused, so a restarted server keeps the same CA
// and the client's trust setting stays valid.
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

function openssl(args, cwd) {
  execFileSync('openssl', args, { cwd, stdio: ['ignore', 'ignore', 'pipe'] });
}

// A CA and a certificate for the local addresses that it issued, into
// `files` (caKey, caCert, key, cert; the extension file and the request
// beside the certificate).
function ensureIssued(dir, files, caName, caDays) {
  if (Object.values(files).every((f) => fs.existsSync(f) && fs.statSync(f).size > 0)) {
    return files;
  }
  fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
  const ext = files.cert.replace(/\.pem$/, '.ext');
  fs.writeFileSync(ext, [
    'basicConstraints=critical,CA:FALSE',
    'keyUsage=critical,digitalSignature',
    'extendedKeyUsage=serverAuth',
    'subjectAltName=IP:127.0.0.1,DNS:localhost',
    'subjectKeyIdentifier=hash',
    'authorityKeyIdentifier=keyid,issuer',
    '',
  ].join('\n'));
  openssl(['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-sha256', '-days', String(caDays),
    '-keyout', files.caKey, '-out', files.caCert, '-subj', `/CN=${caName}`,
    '-addext', 'basicConstraints=critical,CA:TRUE',
    '-addext', 'keyUsage=critical,keyCertSign,cRLSign'], dir);
  const csr = files.cert.replace(/\.pem$/, '.csr');
  openssl(['req', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-sha256', '-keyout', files.key,
    '-out', csr, '-subj', '/CN=127.0.0.1'], dir);
  openssl(['x509', '-req', '-in', csr, '-CA', files.caCert, '-CAkey', files.caKey,
    '-CAcreateserial', '-days', '825', '-sha256', '-extfile', ext, '-out', files.cert], dir);
  fs.chmodSync(files.caKey, 0o600);
  fs.chmodSync(files.key, 0o600);
  return files;
}

// The CA's files and the certificate's in the state folder's "tls", by name.
function tlsFiles(stateDir, ca, cert) {
  const dir = path.join(stateDir, 'tls');
  return {
    dir,
    files: {
      caKey: path.join(dir, `${ca}.key`),
      caCert: path.join(dir, `${ca}.pem`),
      key: path.join(dir, `${cert}.key`),
      cert: path.join(dir, `${cert}.pem`),
    },
  };
}

function ensureCertificates(stateDir) {
  const { dir, files } = tlsFiles(stateDir, 'ca', 'server');
  return ensureIssued(dir, files, 'Local Platform Test CA', 3650);
}

// A certificate for the same addresses issued by a CA of its own, which no
// client trusts (the server sends the certificate alone, as servers do not
// send their root): what a handshake with the wrong server looks like. Made
// on first use.
function ensureUntrustedCertificate(stateDir) {
  const { dir, files } = tlsFiles(stateDir, 'untrusted-ca', 'untrusted');
  return ensureIssued(dir, files, 'Unknown Test CA', 825);
}

module.exports = { ensureCertificates, ensureUntrustedCertificate };
