'use strict';
// The control API for tests: plain HTTP with JSON bodies on 127.0.0.1.
// See README.md for every call.
const http = require('http');
const { protoType } = require('./proto');

class HttpError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

function need(cond, message) {
  if (!cond) throw new HttpError(400, message);
}

function readJson(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('error', reject);
    req.on('end', () => {
      const text = Buffer.concat(chunks).toString('utf8');
      if (text.trim() === '') return resolve({});
      try {
        resolve(JSON.parse(text));
      } catch (e) {
        reject(new HttpError(400, `body is not JSON: ${e.message}`));
      }
    });
  });
}

// Enum values may be given by name; verify() wants their numbers. Unknown
// names are left as they are, so verify() reports them.
function enumsAsNumbers(Type, object) {
  if (!object || typeof object !== 'object' || Array.isArray(object)) return object;
  const out = { ...object };
  for (const field of Type.fieldsArray) {
    if (!(field.name in out)) continue;
    field.resolve();
    const type = field.resolvedType;
    const convert = (v) => {
      if (type && type.fieldsArray) return enumsAsNumbers(type, v);
      if (type && type.values && typeof v === 'string' && v in type.values) return type.values[v];
      return v;
    };
    const value = out[field.name];
    if (field.map && value && typeof value === 'object') {
      out[field.name] = Object.fromEntries(Object.entries(value).map(([k, v]) => [k, convert(v)]));
    } else {
      out[field.name] = field.repeated && Array.isArray(value) ? value.map(convert) : convert(value);
    }
  }
  return out;
}

function eventArgs(body) {
  if (body.type) {
    need(body.message && typeof body.message === 'object', '"message" must be an object for "type"');
    const Type = protoType(body.type);
    const problem = Type.verify(enumsAsNumbers(Type, body.message));
    need(!problem, `message does not fit ${body.type}: ${problem}`);
    return [Buffer.from(Type.encode(Type.fromObject(body.message)).finish())];
  }
  if (typeof body.binary_base64 === 'string') return [Buffer.from(body.binary_base64, 'base64')];
  need(Array.isArray(body.args), 'give "binary_base64", "args" or "type" with "message"');
  return body.args.map((a) => (a && typeof a.binary_base64 === 'string' ? Buffer.from(a.binary_base64, 'base64')
    : (a && 'json' in a ? a.json : a)));
}

function filterRequests(list, query) {
  return list.filter((r) => (!query.get('method') || r.method === query.get('method').toUpperCase())
    && (!query.get('path') || r.path === query.get('path'))
    && (!query.get('host') || r.host === query.get('host')));
}

function createControlServer(ctx) {
  const routes = [
    ['GET', /^\/health$/, () => ({ ok: true, port: ctx.port(), pid: process.pid, demo: !!ctx.demo })],
    ['POST', /^\/reset$/, () => {
      ctx.replies.clear();
      ctx.recorder.requests = [];
      ctx.recorder.events = [];
      ctx.recorder.handshakes = [];
      ctx.sockets.refuse('/chat', false);
      ctx.sockets.refuse('/edu', false);
      ctx.upload.clearErrors();
      ctx.upload.clearObjects();
      ctx.images.clear();
      ctx.tlsFaults.failNext(0);
      if (ctx.flood) ctx.flood.stop();
      return { ok: true };
    }],

    ['POST', /^\/replies$/, (m, q, body) => {
      try {
        ctx.replies.set(body);
      } catch (e) {
        throw new HttpError(400, e.message);
      }
      return { ok: true };
    }],
    ['POST', /^\/replies\/release$/, (m, q, body) => {
      need(typeof body.path === 'string', '"path" is needed');
      return { released: ctx.replies.release(body.method, body.path) };
    }],
    ['GET', /^\/replies$/, () => ctx.replies.list()],
    ['DELETE', /^\/replies$/, () => { ctx.replies.clear(); return { ok: true }; }],

    ['GET', /^\/requests$/, (m, q) => filterRequests(ctx.recorder.requests, q)],
    ['DELETE', /^\/requests$/, () => { ctx.recorder.requests = []; return { ok: true }; }],

    ['POST', /^\/events\/push$/, (m, q, body) => {
      need(typeof body.nsp === 'string', '"nsp" is needed');
      const args = eventArgs(body);
      return { delivered: ctx.sockets.push(body.nsp, body.event, args) };
    }],
    ['GET', /^\/events$/, (m, q) => ctx.recorder.events.filter((e) => !q.get('nsp') || e.nsp === q.get('nsp'))],
    ['DELETE', /^\/events$/, () => { ctx.recorder.events = []; return { ok: true }; }],
    ['GET', /^\/handshakes$/, (m, q) => ctx.recorder.handshakes.filter((h) => !q.get('nsp') || h.nsp === q.get('nsp'))],
    ['DELETE', /^\/handshakes$/, () => { ctx.recorder.handshakes = []; return { ok: true }; }],

    ['GET', /^\/sockets\/connected$/, (m, q) => ({ count: ctx.sockets.connected(q.get('nsp')) })],
    ['POST', /^\/sockets\/drop$/, (m, q, body) => ({ dropped: ctx.sockets.drop(body.nsp, body.close !== false) })],
    ['POST', /^\/sockets\/refuse$/, (m, q, body) => {
      ctx.sockets.refuse(body.nsp, body.refuse !== false);
      return { ok: true };
    }],
    ['POST', /^\/sockets\/ping$/, (m, q, body) => {
      ctx.sockets.setPing(body.nsp, Number(body.interval_ms), Number(body.timeout_ms));
      return { ok: true };
    }],
    ['GET', /^\/sockets\/ping$/, (m, q) => ctx.sockets.ping(q.get('nsp'))],
    ['POST', /^\/sockets\/silence$/, (m, q, body) => ({ silenced: ctx.sockets.silence(body.nsp) })],
    ['POST', /^\/sockets\/pause-reading$/, (m, q, body) => ({
      paused: ctx.sockets.pauseReading(body.nsp, body.paused !== false) })],

    ['POST', /^\/files$/, (m, q, body) => {
      need(typeof body.path === 'string' && body.path !== '', '"path" is needed');
      ctx.images.put(body.path, Buffer.from(body.data_base64 || '', 'base64'), body.content_type);
      return { ok: true };
    }],
    ['DELETE', /^\/files$/, () => { ctx.images.clear(); return { ok: true }; }],

    ['GET', /^\/upload\/objects$/, () => [...ctx.upload.objects].map(([key, o]) => ({
      key, size: o.data.length, hash: o.hash, mime_type: o.mime_type, fname: o.fname }))],
    ['GET', /^\/upload\/objects\/(.+)$/, (m) => {
      const key = decodeURIComponent(m[1]);
      const o = ctx.upload.object(key);
      if (!o) throw new HttpError(404, `no object ${key}`);
      return { key, data_base64: o.data.toString('base64'), hash: o.hash, mime_type: o.mime_type, fname: o.fname };
    }],
    ['POST', /^\/upload\/objects$/, (m, q, body) => {
      need(typeof body.key === 'string', '"key" is needed');
      ctx.upload.putObject(body.key, Buffer.from(body.data_base64 || '', 'base64'), body.mime_type);
      return { ok: true };
    }],
    ['DELETE', /^\/upload\/objects$/, () => { ctx.upload.clearObjects(); return { ok: true }; }],
    ['POST', /^\/upload\/errors$/, (m, q, body) => {
      try {
        ctx.upload.setError(body);
      } catch (e) {
        throw new HttpError(400, e.message);
      }
      return { ok: true };
    }],
    ['DELETE', /^\/upload\/errors$/, () => { ctx.upload.clearErrors(); return { ok: true }; }],

    ['POST', /^\/tls\/untrusted$/, (m, q, body) => {
      need(Number.isInteger(body.connections) && body.connections >= 0, '"connections" must be a whole number');
      ctx.tlsFaults.failNext(body.connections);
      return { ok: true };
    }],

    ['POST', /^\/demo\/qr-confirm$/, (m, q, body) => {
      if (!ctx.demo) throw new HttpError(409, 'the server runs without --demo');
      return { confirmed: ctx.demo.confirmQr(body.id) };
    }],
    ['GET', /^\/demo\/issued$/, () => {
      if (!ctx.demo) throw new HttpError(409, 'the server runs without --demo');
      return ctx.demo.issuedSecrets();
    }],
    ['POST', /^\/demo\/crowd$/, (m, q, body) => {
      if (!ctx.demo) throw new HttpError(409, 'the server runs without --demo');
      for (const key of ['circles', 'activities', 'group', 'organization', 'user']) {
        need(body[key] === undefined || (Number.isInteger(body[key]) && body[key] >= 0), `"${key}" must be a whole number`);
      }
      need(body.page_size === undefined || (Number.isInteger(body.page_size) && body.page_size > 0),
        '"page_size" must be a positive whole number');
      if (body.page_size !== undefined) ctx.demo.pageSize = body.page_size;
      return require('./crowd').crowd(ctx.demo, require('./demodata'), body);
    }],
  ];
  if (ctx.classroom) routes.push(...ctx.classroom.controlRoutes());
  if (ctx.flood) routes.push(...ctx.flood.controlRoutes());
  if (ctx.mailbox) routes.push(...ctx.mailbox.controlRoutes(eventArgs));

  return http.createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let status = 200;
    let result;
    try {
      const body = await readJson(req);
      const route = routes.find(([method, re]) => method === req.method && re.test(url.pathname));
      if (!route) throw new HttpError(404, `no control call ${req.method} ${url.pathname}`);
      result = await route[2](route[1].exec(url.pathname), url.searchParams, body);
    } catch (e) {
      status = e.status || 500;
      result = { error: e.message };
    }
    const text = JSON.stringify(result === undefined ? null : result);
    res.writeHead(status, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) });
    res.end(text);
  });
}

module.exports = { createControlServer };
