'use strict';
// The cloud-storage upload host: the vendor's public HTTP form upload and its
// resumable v1 block protocol (mkblk / bput / mkfile). Objects are kept in
// memory so tests can read them back; tests can choose error codes per key.
const crypto = require('crypto');
const zlib = require('zlib');
const { parseMultipart } = require('./multipart');

const BLOCK_SIZE = 4 * 1024 * 1024;

function urlsafeBase64(buf) {
  return buf.toString('base64').replace(/\+/g, '-').replace(/\//g, '_');
}

function fromUrlsafeBase64(text) {
  return Buffer.from(String(text).replace(/-/g, '+').replace(/_/g, '/'), 'base64');
}

function sha1(buf) {
  return crypto.createHash('sha1').update(buf).digest();
}

// The vendor's content hash: SHA-1 of a single 4 MiB block, or SHA-1 of the
// blocks' SHA-1s, with a one-byte prefix telling which.
function etag(data) {
  if (data.length <= BLOCK_SIZE) return urlsafeBase64(Buffer.concat([Buffer.from([0x16]), sha1(data)]));
  const hashes = [];
  for (let i = 0; i < data.length; i += BLOCK_SIZE) hashes.push(sha1(data.subarray(i, i + BLOCK_SIZE)));
  return urlsafeBase64(Buffer.concat([Buffer.from([0x96]), sha1(Buffer.concat(hashes))]));
}

const crcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(buf) {
  if (typeof zlib.crc32 === 'function') return zlib.crc32(buf) >>> 0;
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// Upload tokens look like "<access key>:<signature>:<urlsafe base64 policy>";
// the policy's "scope" is "bucket" or "bucket:key". Other tokens are taken as
// opaque (accepted, naming no key).
function parseToken(token) {
  const parts = String(token).split(':');
  if (parts.length !== 3) return { policy: null };
  try {
    return { policy: JSON.parse(fromUrlsafeBase64(parts[2]).toString('utf8')) };
  } catch (e) {
    return { policy: null };
  }
}

function scopeKey(policy) {
  if (!policy || typeof policy.scope !== 'string') return null;
  const i = policy.scope.indexOf(':');
  return i < 0 ? null : policy.scope.slice(i + 1);
}

function json(status, value) {
  return { status, headers: { 'Content-Type': 'application/json' }, body: Buffer.from(JSON.stringify(value)) };
}

class UploadHost {
  constructor() {
    this.objects = new Map();      // key -> {data, hash, mime_type, fname, time_ms}
    this.blocks = new Map();       // block id -> {size, chunks, length, ctx}
    this.errorRules = [];          // {key, code, attempt, stage, message}
    this.attempts = new Map();     // key -> number of form uploads / mkfile calls
    this.blockRequests = new Map();// key -> number of mkblk / bput calls
    this.nextBlock = 1;
    this.origin = '';
  }

  // Paths served: "/upload/..." and, so that an upload host set to the bare
  // origin works too, "/mkblk/...", "/bput/...", "/mkfile/..." and a
  // multipart POST to "/".
  static owns(method, path, contentType) {
    if (path === '/upload' || path.startsWith('/upload/')) return true;
    if (/^\/(mkblk|bput|mkfile)\//.test(path)) return true;
    return method === 'POST' && path === '/' && /^multipart\/form-data/i.test(contentType || '');
  }

  handle(req, path, body) {
    const rel = path.startsWith('/upload') ? path.slice('/upload'.length) || '/' : path;
    if (req.method !== 'POST') return json(405, { error: 'only POST is supported' });
    let m;
    if (rel === '/' ) return this.formUpload(req, body);
    if ((m = /^\/mkblk\/(\d+)$/.exec(rel))) return this.mkblk(req, Number(m[1]), body);
    if ((m = /^\/bput\/([^/]+)\/(\d+)$/.exec(rel))) return this.bput(req, m[1], Number(m[2]), body);
    if ((m = /^\/mkfile\/(\d+)((?:\/[^/]+\/[^/]*)*)$/.exec(rel))) return this.mkfile(req, Number(m[1]), m[2], body);
    return json(404, { error: 'no such upload call' });
  }

  // --- error rules -------------------------------------------------------

  setError(spec) {
    if (typeof spec.key !== 'string') throw new Error('upload error needs a "key"');
    const code = Number(spec.code);
    if (!Number.isInteger(code) || code < 100 || code > 999) throw new Error('"code" must be 100..999');
    const stage = spec.stage || 'upload';
    if (stage !== 'upload' && stage !== 'block') throw new Error('"stage" is "upload" or "block"');
    this.errorRules.push({ key: spec.key, code, attempt: Number(spec.attempt) || 0, stage,
      message: spec.message || null });
  }

  clearErrors() {
    this.errorRules = [];
    this.attempts.clear();
    this.blockRequests.clear();
  }

  chosenError(key, stage, counter) {
    if (key === null) return null;
    const n = (counter.get(key) || 0) + 1;
    counter.set(key, n);
    const rule = this.errorRules.slice().reverse()
      .find((r) => r.key === key && r.stage === stage && (r.attempt === 0 || r.attempt === n));
    return rule ? json(rule.code, { error: rule.message || `error ${rule.code} chosen by the test` }) : null;
  }

  // --- token -------------------------------------------------------------

  checkToken(token, key) {
    if (!token) return { reply: json(401, { error: 'token not specified' }) };
    const { policy } = parseToken(token);
    if (policy && Number.isFinite(policy.deadline) && policy.deadline * 1000 < Date.now()) {
      return { reply: json(401, { error: 'token out of date' }) };
    }
    const scoped = scopeKey(policy);
    if (key !== undefined && scoped !== null && key !== scoped) {
      return { reply: json(403, { error: 'key doesn\'t match with scope' }) };
    }
    return { policy, scoped };
  }

  static uptokenOf(req) {
    const m = /^UpToken\s+(.+)$/i.exec(req.headers.authorization || '');
    return m ? m[1].trim() : null;
  }

  // --- calls -------------------------------------------------------------

  store(key, data, mimeType, fname) {
    const error = this.chosenError(key, 'upload', this.attempts);
    if (error) return error;
    if (this.objects.has(key)) return json(614, { error: 'file exists' });
    const hash = etag(data);
    this.objects.set(key, { data, hash, mime_type: mimeType || 'application/octet-stream', fname: fname || '',
      time_ms: Date.now() });
    return json(200, { hash, key });
  }

  formUpload(req, body) {
    const parts = parseMultipart(body, req.headers['content-type']);
    if (!parts) return json(400, { error: 'not a multipart/form-data body' });
    const field = (name) => parts.find((p) => p.name === name);
    const token = field('token');
    const file = field('file');
    const keyPart = field('key');
    const key = keyPart ? keyPart.data.toString('utf8') : undefined;
    const check = this.checkToken(token && token.data.toString('utf8'), key);
    if (check.reply) return check.reply;
    if (!file) return json(400, { error: 'file is not specified in multipart' });
    const crcPart = field('crc32');
    if (crcPart && Number(crcPart.data.toString()) !== crc32(file.data)) {
      return json(406, { error: 'crc32 not match' });
    }
    return this.store(key !== undefined ? key : (check.scoped !== null ? check.scoped : etag(file.data)),
      file.data, file.contentType, file.filename);
  }

  newCtx(id, block) {
    block.ctx = `${id}.${block.length}.${crypto.randomBytes(6).toString('hex')}`;
    return json(200, {
      ctx: block.ctx,
      checksum: urlsafeBase64(sha1(block.chunks[block.chunks.length - 1])),
      crc32: crc32(block.chunks[block.chunks.length - 1]),
      offset: block.length,
      host: `${this.origin}/upload`,
      expired_at: Math.floor(Date.now() / 1000) + 7 * 24 * 3600,
    });
  }

  blockError(token) {
    const check = this.checkToken(token);
    if (check.reply) return check;
    return { reply: this.chosenError(check.scoped, 'block', this.blockRequests) };
  }

  mkblk(req, blockSize, chunk) {
    const { reply } = this.blockError(UploadHost.uptokenOf(req));
    if (reply) return reply;
    if (blockSize <= 0 || blockSize > BLOCK_SIZE) return json(400, { error: 'invalid block size' });
    if (chunk.length > blockSize) return json(400, { error: 'chunk larger than its block' });
    const id = String(this.nextBlock++);
    const block = { size: blockSize, chunks: [chunk], length: chunk.length, ctx: '' };
    this.blocks.set(id, block);
    return this.newCtx(id, block);
  }

  bput(req, ctx, offset, chunk) {
    const { reply } = this.blockError(UploadHost.uptokenOf(req));
    if (reply) return reply;
    const id = ctx.split('.')[0];
    const block = this.blocks.get(id);
    if (!block || block.ctx !== ctx) return json(701, { error: 'invalid ctx' });
    if (offset !== block.length) return json(701, { error: 'invalid offset' });
    if (block.length + chunk.length > block.size) return json(400, { error: 'chunk beyond its block' });
    block.chunks.push(chunk);
    block.length += chunk.length;
    return this.newCtx(id, block);
  }

  mkfile(req, fileSize, tail, body) {
    const params = {};
    const segments = tail.split('/').slice(1);
    for (let i = 0; i + 1 < segments.length; i += 2) params[segments[i]] = segments[i + 1];
    const key = 'key' in params ? fromUrlsafeBase64(params.key).toString('utf8') : undefined;
    const check = this.checkToken(UploadHost.uptokenOf(req), key);
    if (check.reply) return check.reply;
    const ctxs = body.toString('utf8').split(',').map((c) => c.trim()).filter((c) => c.length > 0);
    const pieces = [];
    for (const ctx of ctxs) {
      const block = this.blocks.get(ctx.split('.')[0]);
      if (!block || block.ctx !== ctx) return json(701, { error: `invalid ctx: ${ctx}` });
      if (block.length !== block.size) return json(701, { error: 'block is incomplete' });
      pieces.push(...block.chunks);
    }
    const data = Buffer.concat(pieces);
    if (data.length !== fileSize) return json(400, { error: `file size ${fileSize} but blocks hold ${data.length}` });
    const mime = params.mimeType ? fromUrlsafeBase64(params.mimeType).toString('utf8') : null;
    const fname = params.fname ? fromUrlsafeBase64(params.fname).toString('utf8') : null;
    const reply = this.store(key !== undefined ? key : (check.scoped !== null ? check.scoped : etag(data)),
      data, mime, fname);
    if (reply.status === 200) for (const ctx of ctxs) this.blocks.delete(ctx.split('.')[0]);
    return reply;
  }

  // --- objects for the control API --------------------------------------

  object(key) {
    return this.objects.get(key) || null;
  }

  putObject(key, data, mimeType) {
    this.objects.set(key, { data, hash: etag(data), mime_type: mimeType || 'application/octet-stream', fname: '',
      time_ms: Date.now() });
  }

  clearObjects() {
    this.objects.clear();
    this.blocks.clear();
  }
}

module.exports = { UploadHost, etag, crc32, urlsafeBase64 };
