'use strict';
// Demo answers of live reports (--demo): posting a report activity (its push
// address is a loopback RTMP receiver, so the demo's live push has somewhere
// to go), switching a report live and off, and the push address of a report.
const { log } = require('./log');

function json(status, value) {
  return { status, headers: { 'Content-Type': 'application/json; charset=utf-8' },
    body: Buffer.from(JSON.stringify(value)) };
}

function jsonOf(body) {
  try {
    const value = JSON.parse(body.toString('utf8'));
    return value && typeof value === 'object' ? value : {};
  } catch (e) {
    return {};
  }
}

class Reports {
  constructor(ctx) {
    this.ctx = ctx;
    this.nextId = 90000;
    this.waiting = null;  // the receiver the next report pushes to
  }

  // A receiver is made ahead, so a post can be answered at once.
  prepareReceiver() {
    if (this.waiting || !this.ctx.classroom) return;
    this.waiting = { url: '' };
    this.ctx.classroom.startReceiver().then((r) => { this.waiting = r; })
      .catch((e) => { log('rtmp receiver failed:', e.message); this.waiting = null; });
  }

  takeReceiverUrl() {
    const url = this.waiting ? this.waiting.url : '';
    this.waiting = null;
    this.prepareReceiver();
    return url;
  }

  handle(request) {
    const demo = this.ctx.demo;
    if (!demo) return null;
    const { method, path } = request;
    const routes = [
      ['POST', /^\/kqactivity-new-with-survey\/$/, () => {
        const body = jsonOf(request.body);
        const id = this.nextId++;
        const survey = body.survey || {};
        return json(201, { id, words: body.words || '', group: body.group || 0, type: 'survey',
          survey: { id: id * 10 + 5, file: id * 10 + 2, type: 0, detail: survey.detail || {} },
          audio_stream_address: this.takeReceiverUrl() });
      }],
      ['PUT', /^\/kqsurvey-switch-to-live\/(\d+)\/$/, () => json(200, { status: 1 })],
      ['PUT', /^\/kqsurvey-switch-to-off\/(\d+)\/$/, () => json(200, { status: 2 })],
      ['GET', /^\/kqget-aliyun-live-push-source\/$/, () => json(200, { source: this.takeReceiverUrl() })],
    ];
    const route = routes.find(([m, re]) => m === method && re.test(path));
    if (!route) return null;
    if (demo.userOfSession(request) === 0) return json(403, { detail: '身份认证信息未提供。' });
    if (method !== 'GET' && !demo.csrfOk(request)) return json(403, { detail: 'CSRF验证失败。' });
    return route[2](route[1].exec(path));
  }
}

function createReports(ctx) {
  const reports = new Reports(ctx);
  reports.prepareReceiver();
  return reports;
}

module.exports = { createReports };
