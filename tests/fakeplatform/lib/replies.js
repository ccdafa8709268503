'use strict';
// Replies set by tests for a method and a path (without query). The most
// recent one for a key wins; one with "times" serves that many requests and
// then uncovers the one set before it.

class ReplyTable {
  constructor() {
    this.byKey = new Map();
    // Requests a hanging reply holds, by method and path: their answers.
    this.held = new Map();
  }

  static key(method, path) {
    return `${String(method || '*').toUpperCase()} ${path}`;
  }

  set(spec) {
    if (typeof spec.path !== 'string' || !spec.path.startsWith('/')) {
      throw new Error('reply needs a "path" starting with "/"');
    }
    const reply = {
      status: Number.isInteger(spec.status) ? spec.status : 200,
      headers: normaliseHeaders(spec.headers),
      body: bodyOf(spec),
      delay_ms: Math.max(0, Number(spec.delay_ms) || 0),
      hang: spec.hang === true,
      stall_after: Number.isInteger(spec.stall_after) && spec.stall_after >= 0 ? spec.stall_after : null,
      trickle_ms: Number.isInteger(spec.trickle_ms) && spec.trickle_ms > 0 ? spec.trickle_ms : null,
      times: Number.isInteger(spec.times) && spec.times > 0 ? spec.times : null,
    };
    const key = ReplyTable.key(spec.method, spec.path);
    if (!this.byKey.has(key)) this.byKey.set(key, []);
    this.byKey.get(key).push(reply);
  }

  clear() {
    this.byKey.clear();
    this.held.clear();  // left hanging
  }

  // Takes the reply for a request, counting down a limited one.
  take(method, path) {
    for (const key of [ReplyTable.key(method, path), ReplyTable.key('*', path)]) {
      const stack = this.byKey.get(key);
      if (!stack || stack.length === 0) continue;
      const reply = stack[stack.length - 1];
      if (reply.times !== null && --reply.times === 0) stack.pop();
      return reply;
    }
    return null;
  }

  hold(method, path, answer) {
    const key = ReplyTable.key(method, path);
    if (!this.held.has(key)) this.held.set(key, []);
    this.held.get(key).push(answer);
  }

  // Answers the requests held for the method and path (with the hanging
  // reply's status, headers and body); returns how many there were.
  release(method, path) {
    const key = ReplyTable.key(method, path);
    const answers = this.held.get(key) || [];
    this.held.delete(key);
    for (const answer of answers) answer();
    return answers.length;
  }

  list() {
    const out = [];
    for (const [key, stack] of this.byKey) {
      for (const r of stack) {
        out.push({ key, status: r.status, headers: r.headers, body_base64: r.body.toString('base64'),
          delay_ms: r.delay_ms, hang: r.hang, stall_after: r.stall_after, trickle_ms: r.trickle_ms,
          times: r.times });
      }
    }
    return out;
  }
}

// Header values may be texts or arrays of texts (several Set-Cookie lines);
// pairs [[name, value], ...] are accepted too.
function normaliseHeaders(headers) {
  const out = {};
  const add = (name, value) => {
    const n = String(name);
    const existing = Object.keys(out).find((k) => k.toLowerCase() === n.toLowerCase());
    const key = existing || n;
    const values = Array.isArray(value) ? value.map(String) : [String(value)];
    out[key] = existing ? [].concat(out[key], values) : (values.length === 1 ? values[0] : values);
  };
  if (Array.isArray(headers)) {
    for (const [n, v] of headers) add(n, v);
  } else if (headers && typeof headers === 'object') {
    for (const [n, v] of Object.entries(headers)) add(n, v);
  }
  return out;
}

function bodyOf(spec) {
  if (typeof spec.body_base64 === 'string') return Buffer.from(spec.body_base64, 'base64');
  if (spec.json !== undefined) return Buffer.from(JSON.stringify(spec.json));
  if (typeof spec.body === 'string') return Buffer.from(spec.body, 'utf8');
  return Buffer.alloc(0);
}

function hasHeader(headers, name) {
  return Object.keys(headers).some((k) => k.toLowerCase() === name.toLowerCase());
}

module.exports = { ReplyTable, normaliseHeaders, hasHeader };
