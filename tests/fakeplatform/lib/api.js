'use strict';
// Every HTTPS request that is not Socket.IO traffic comes here: it is
// recorded, then answered by the first of: a reply set by the test, the
// upload host, the image host, the meeting pages of the web host, the demo
// data (with --demo), and otherwise 404 {"detail": "Not found."}.
const { log } = require('./log');
const { hasHeader } = require('./replies');
const { UploadHost } = require('./upload');
const { ImageHost } = require('./images');
const { WebHost } = require('./webhost');

const NOT_FOUND = { status: 404, headers: { 'Content-Type': 'application/json' },
  body: Buffer.from('{"detail":"Not found."}') };

// Path and query exactly as the request line carried them.
function splitTarget(target) {
  const noFragment = target.split('#')[0];
  const i = noFragment.indexOf('?');
  return i < 0 ? [noFragment, ''] : [noFragment.slice(0, i), noFragment.slice(i + 1)];
}

function send(res, req, reply) {
  const headers = { ...reply.headers };
  if (!hasHeader(headers, 'content-type') && reply.body.length > 0) headers['Content-Type'] = 'application/json';
  const bodyless = req.method === 'HEAD' || reply.status === 204 || reply.status === 304
    || (reply.status >= 100 && reply.status < 200);
  if (!hasHeader(headers, 'content-length') && !bodyless) headers['Content-Length'] = reply.body.length;
  try {
    res.writeHead(reply.status, headers);
    if (Number.isInteger(reply.stall_after) && !bodyless) {
      // The head promised the whole body; it stops here and never ends.
      res.write(reply.body.subarray(0, reply.stall_after));
      return;
    }
    if (Number.isInteger(reply.trickle_ms) && !bodyless) {
      // The head promised the whole body; it comes one byte at a time.
      let sent = 0;
      const timer = setInterval(() => {
        if (sent < reply.body.length) {
          res.write(reply.body.subarray(sent, sent + 1));
          sent += 1;
        }
        if (sent >= reply.body.length) {
          clearInterval(timer);
          res.end();
        }
      }, reply.trickle_ms);
      res.on('close', () => clearInterval(timer));
      return;
    }
    res.end(bodyless ? undefined : reply.body);
  } catch (e) {
    log('bad reply', req.method, e.message);
    if (!res.headersSent) res.writeHead(500);
    res.end();
  }
}

function createRequestHandler(ctx) {
  return (req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const body = Buffer.concat(chunks);
      const [path, rawQuery] = splitTarget(req.url);
      const contentType = req.headers['content-type'];
      const isUpload = UploadHost.owns(req.method, path, contentType);
      const host = isUpload ? 'upload' : (ImageHost.owns(path) ? 'files' : 'api');
      const entry = ctx.recorder.addRequest(req, path, rawQuery, body, host);
      log(req.method, path, `#${entry.seq}`);

      const chosen = ctx.replies.take(req.method, path);
      const request = { method: req.method, path, rawQuery, query: entry.query, headers: req.headers, body };
      let reply = chosen;
      if (!reply && isUpload) reply = ctx.upload.handle(req, path, body);
      if (!reply) reply = ctx.images.handle(req, path);
      if (!reply) reply = ctx.web.handle(request);
      if (!reply && ctx.reports) reply = ctx.reports.handle(request);
      if (!reply && ctx.demo) reply = ctx.demo.handle(request);
      if (!reply) reply = NOT_FOUND;

      if (reply.hang) {
        // Not answered until a test releases it: the client's own timeout or abort ends it.
        ctx.replies.hold(req.method, path, () => send(res, req, reply));
        return;
      }
      if (reply.delay_ms > 0) setTimeout(() => send(res, req, reply), reply.delay_ms);
      else send(res, req, reply);
    });
  };
}

module.exports = { createRequestHandler };
