'use strict';
// Demo answers of live and pre-posted reports (--demo): posting a report
// activity (its push address is a loopback RTMP receiver, so the demo's live
// push has somewhere to go; a post with the status 0 is a pre-posted report,
// listed until it is switched live), the lists of a user's pre-posted
// reports, switching a report live and off, and the push address of a report.
// Posted reports become activities of the demo's feed.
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
    if (url && this.ctx.demo) this.ctx.demo.issued.push_addresses.add(url);
    this.waiting = null;
    this.prepareReceiver();
    return url;
  }

  // Stores the posted report as an activity of the circle.
  post(uid, body) {
    const demo = this.ctx.demo;
    demo.build();
    const id = this.nextId++;
    const survey = body.survey || {};
    const file = survey.file || {};
    const detail = survey.detail || {};
    demo.activities.unshift({ id, group: Number(body.group) || 0, author: uid, words: String(body.words || ''),
      timestamp: Date.now(), images: [], files: [], survey: { id: id * 10 + 5, status: Number(detail.status) || 0,
        accept_tip: survey.accept_tip !== false, detail,
        file: { id: id * 10 + 2, name: String(file.name || ''), size: Number(file.size) || 0,
          url: `${file.domain}/${file.key}`, checksum: String(file.checksum || ''), sequence: 1 } } });
    demo.likes.set(id, new Map());
    return json(201, { id, words: body.words || '', group: body.group || 0, type: 'survey',
      survey: { id: id * 10 + 5, file: id * 10 + 2, type: 0, detail },
      audio_stream_address: this.takeReceiverUrl() });
  }

  // The server's entries of a user's pre-posted reports, in one circle or all.
  prepostList(uid, userId, groupId) {
    if (userId !== uid) return json(200, []);
    const demo = this.ctx.demo;
    demo.build();
    return json(200, demo.activities
      .filter((a) => a.survey && a.survey.status === 0 && a.author === uid && (groupId === null || a.group === groupId))
      .map((a) => {
        const d = a.survey.detail || {};
        const flag = (v, byDefault) => (v === undefined ? byDefault : Number(v) ? 1 : 0);
        return { id: a.survey.id, groupId: a.group, activityId: a.id, fileId: a.survey.file.id, authorId: a.author,
          status: 0, currentSlideIndex: 0, allowBullet: flag(d.allowBullet, 1), allowUnderstand: 1, allowComment: 1,
          withVoice: flag(d.withVoice, 1), checksum: a.survey.file.checksum, pageCount: Number(d.pageCount) || 0,
          hiddenSlides: String(d.hiddenSlides || ''), extension: 'pdf', allowPreview: flag(d.allowPreview, 1),
          date: a.timestamp };
      }));
  }

  switchTo(activityId, status) {
    const a = this.ctx.demo.activities.find((x) => x.id === activityId && x.survey);
    if (a) a.survey.status = status;
    return json(200, { status });
  }

  handle(request) {
    const demo = this.ctx.demo;
    if (!demo) return null;
    const { method, path } = request;
    const q = new Map(request.query);
    const numberOf = (k) => (q.has(k) ? Number(q.get(k)) : null);
    const routes = [
      ['POST', /^\/kqactivity-new-with-survey\/$/, (uid) => this.post(uid, jsonOf(request.body))],
      ['GET', /^\/vledu\/queryActivityInfoByUser\/$/, (uid) => this.prepostList(uid, numberOf('userId'), null)],
      ['GET', /^\/vledu\/queryActivityInfoByUserInGroup\/$/,
        (uid) => this.prepostList(uid, numberOf('userId'), numberOf('groupId'))],
      ['PUT', /^\/kqsurvey-switch-to-live\/(\d+)\/$/, (uid, m) => this.switchTo(Number(m[1]), 1)],
      ['PUT', /^\/kqsurvey-switch-to-off\/(\d+)\/$/, (uid, m) => this.switchTo(Number(m[1]), 2)],
      ['GET', /^\/kqget-aliyun-live-push-source\/$/, () => json(200, { source: this.takeReceiverUrl() })],
    ];
    const route = routes.find(([m, re]) => m === method && re.test(path));
    if (!route) return null;
    const uid = demo.userOfSession(request);
    if (uid === 0) return json(403, { detail: '身份认证信息未提供。' });
    if (method !== 'GET' && !demo.csrfOk(request)) return json(403, { detail: 'CSRF验证失败。' });
    return route[2](uid, route[1].exec(path));
  }
}

function createReports(ctx) {
  const reports = new Reports(ctx);
  reports.prepareReceiver();
  return reports;
}

module.exports = { createReports };
