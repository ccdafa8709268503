'use strict';
// Demo mode (--demo): the API answers of the data set in demodata.js, with
// the login road (CSRF cookie, real user name, login form with its redirect,
// QR-code login confirmed through the control API), registration and
// password reset, and the feed actions (like, comment, post, delete).
const crypto = require('crypto');
const data = require('./demodata');
const circles = require('./circles');
const { png, pdf } = require('./media');
const { DemoActivities } = require('./activities');
const { GroupEvents } = require('./groupevents');
const { Organizations, extendDemoData } = require('./organizations');

const HOUR = 3600 * 1000;
const PAGE_SIZE = 10;

function json(status, value, headers = {}) {
  return { status, headers: { 'Content-Type': 'application/json; charset=utf-8', ...headers },
    body: Buffer.from(JSON.stringify(value)) };
}

function html(status, text, headers = {}) {
  return { status, headers: { 'Content-Type': 'text/html; charset=utf-8', ...headers }, body: Buffer.from(text) };
}

// Server time text as the platform writes it: ISO 8601 in UTC+8.
function isoTime(ms) {
  return `${new Date(ms + 8 * HOUR).toISOString().replace(/\.\d{3}Z$/, '')}+08:00`;
}

function cookiesOf(headers) {
  const out = {};
  for (const part of String(headers.cookie || '').split(';')) {
    const i = part.indexOf('=');
    if (i > 0) out[part.slice(0, i).trim()] = part.slice(i + 1).trim();
  }
  return out;
}

function formOf(body) {
  const out = {};
  for (const [k, v] of new URLSearchParams(body.toString('utf8'))) out[k] = v;
  return out;
}

function jsonOf(body) {
  try {
    const value = JSON.parse(body.toString('utf8'));
    return value && typeof value === 'object' ? value : {};
  } catch (e) {
    return {};
  }
}

function setCookie(name, value, maxAgeSeconds, httpOnly) {
  const expires = new Date(Date.now() + maxAgeSeconds * 1000).toUTCString();
  return `${name}=${value}; expires=${expires}; ${httpOnly ? 'HttpOnly; ' : ''}Max-Age=${maxAgeSeconds}; Path=/; SameSite=Lax`;
}

class Demo {
  constructor(ctx) {
    circles.extendDemoData(data);
    this.ctx = ctx;
    extendDemoData(data);
    this.organizations = new Organizations(this, data);
    this.start = Date.now();
    this.built = false;
    this.users = new Map(data.users.map((u) => [u.id, { ...u, password: data.PASSWORD }]));
    this.nextId = 20000;
    this.loggedOut = new Set();   // session ids ended by a log-out in this run
    // Every secret handed to a client in this run, so a test can look for it
    // where it must not be (logs, files): GET /demo/issued.
    this.issued = { session_ids: new Set(), csrf_tokens: new Set(), upload_tokens: new Set(),
      push_addresses: new Set(), qr_login_ids: new Set() };
    this.qr = new Map();          // login id -> user id once confirmed, else 0
    this.likes = new Map();       // activity id -> Map(user id -> like id)
    this.activities = [];
    this.comments = [];
    this.kinds = new DemoActivities(this);  // activities of every kind, in activities.js
    this.groupEvents = new GroupEvents(this.start);
    this.pageSize = PAGE_SIZE;    // rows per page of every paged list
  }

  origin() {
    return this.ctx.origin();
  }

  fileUrl(name) {
    return `${this.origin()}/files/demo/${encodeURIComponent(name)}`;
  }

  putFile(name, bytes, type) {
    this.ctx.images.put(`/files/demo/${name}`, bytes, type);
    return this.fileUrl(name);
  }

  // Media and records need the origin, known once the server listens.
  build() {
    if (this.built) return;
    this.built = true;
    for (const u of this.users.values()) u.portrait_qc = this.putFile(`portrait-${u.id}.png`, png(96, 96, ...u.colours), 'image/png');
    for (const o of data.organizations) o.portrait_qc = this.putFile(`org-${o.id}.png`, png(96, 96, ...o.colours), 'image/png');
    for (const g of data.groups) {
      g.portrait_qc = this.putFile(`group-${g.id}.png`, png(96, 96, ...g.colours), 'image/png');
      g.background_qc = this.putFile(`group-${g.id}-bg.png`, png(640, 200, g.colours[1], g.colours[0]), 'image/png');
      g.show_images_qc = [1, 2].map((n) => this.putFile(`group-${g.id}-show-${n}.png`,
        png(320, 200, g.colours[n % 2], '#FFFFFF'), 'image/png'));
    }
    const palette = ['#216AE9', '#F5A623', '#4BD962', '#E94E77', '#7B61FF', '#00A3A3'];
    for (const a of data.activities) {
      const act = { ...a, timestamp: this.start - a.hours_ago * HOUR, images: [], files: [] };
      for (let n = 0; n < (a.images || 0); n++) {
        const bytes = png(480, 320, palette[(a.id + n) % palette.length], palette[(a.id + n + 2) % palette.length]);
        // Kept with the activities' pictures, which answer the storage's
        // thumbnail views with the cut the service makes.
        act.images.push({ url: this.kinds.putPicture(`activity-${a.id}-${n + 1}.png`, bytes), sequence: n + 1,
          checksum: crypto.createHash('md5').update(bytes).digest('hex') });
      }
      if (a.file) {
        const bytes = Buffer.from('星期一  语文 数学 英语\n星期二  物理 化学 生物\n星期三  历史 地理 政治\n', 'utf8');
        act.files.push(this.fileRecord(a.id * 10 + 1, a.file.name, bytes, a.file.type, 1));
      }
      if (a.report) {
        const pages = [];
        for (let p = 1; p <= a.report.pages; p++) {
          pages.push([`Teaching research report - page ${p}`, 'Qinghe Institute of Education', `Section ${p} of ${a.report.pages}`]);
        }
        act.survey = { id: a.id, status: a.report.status === undefined ? 2 : a.report.status, accept_tip: true,
          detail: { allowBullet: 1, withVoice: 1, allowPreview: 1, pageCount: pages.length, hiddenSlides: '' },
          file: this.fileRecord(a.id * 10 + 2, a.report.name, pdf(pages), 'application/pdf', 1) };
        // The storage keeps each page beside the document: "<address>/PDF/<n>", and the cover "/JPG/1".
        pages.forEach((page, i) => this.putFile(`${a.report.name}/PDF/${i + 1}`, pdf([page]), 'application/pdf'));
        this.putFile(`${a.report.name}/JPG/1`, png(480, 270, '#FFFFFF', '#216AE9'), 'image/png');
      }
      this.activities.push(act);
      this.likes.set(a.id, new Map((a.likes || []).map((uid) => [uid, this.nextId++])));
    }
    for (const c of data.comments) this.comments.push({ ...c, timestamp: this.start - c.hours_ago * HOUR });
    this.kinds.build();
  }

  fileRecord(id, name, bytes, type, sequence) {
    return { id, name, size: bytes.length, url: this.putFile(name, bytes, type), sequence,
      checksum: crypto.createHash('md5').update(bytes).digest('hex') };
  }

  // --- records ------------------------------------------------------------

  user(id) {
    const u = this.users.get(id);
    if (!u) return null;
    return { id: u.id, nickname: u.nickname, realname: u.realname, phone: u.phone, email: u.email || '',
      portrait: '', portrait_qc: u.portrait_qc || '', privacy: 0, notify_social_msg: true };
  }

  organization(o) {
    return { id: o.id, name: o.name, name_abbr: o.name_abbr, max_num: o.max_num, create_at: o.create_at,
      expire_at: o.expire_at, meeting_allow: o.meeting_allow, portrait_qc: o.portrait_qc,
      main_group_id: o.main_group_id, number_of_users: Object.keys(o.members).length,
      number_of_groups: data.groups.filter((g) => g.organization === o.id).length, name_abbr_en: o.name_abbr_en };
  }

  membership(o, userId) {
    const [id, type, name, department, title] = o.members[userId];
    return { id, user: this.user(userId), organization: this.organization(o), type, name, department, title };
  }

  memberName(groupId, userId) {
    const g = data.groups.find((x) => x.id === groupId);
    const o = g && data.organizations.find((x) => x.id === g.organization);
    if (o && o.members[userId]) return o.members[userId][2];
    return this.users.get(userId) ? this.users.get(userId).nickname : '';
  }

  author(userId, groupId) {
    const u = this.users.get(userId) || {};
    return { id: userId, name: u.nickname || '', alias: this.memberName(groupId, userId), portrait_qc: u.portrait_qc || '',
      portrait: '', nickname: u.nickname || '' };
  }

  orgOf(g) {
    const o = data.organizations.find((x) => x.id === g.organization);
    return o ? this.organization(o) : null;
  }

  favo(g, index) {
    return { id: 8000 + g.id, type: 'group', folded: false, weight: 100 - index, target: g.id, top_at: null,
      update_at: isoTime(this.start - index * HOUR),
      entity: { organization: this.orgOf(g), id: g.id, name: g.name, description: g.description, type: 'default',
        owner: g.owner, join_mode: 0, mode: 0, activity_shareable: true, show_images_qc: g.show_images_qc,
        background_qc: g.background_qc, portrait_qc: g.portrait_qc } };
  }

  groupDetail(g, userId) {
    const owner = this.users.get(g.owner);
    return { organization: this.orgOf(g) || {}, id: g.id, name: g.name, description: g.description, type: 'default',
      owner: { id: owner.id, nickname: owner.nickname, portrait: '', portrait_qc: owner.portrait_qc },
      join_mode: 0, mode: 0, activity_shareable: true, background_qc: g.background_qc, portrait_qc: g.portrait_qc,
      activity_count: this.activities.filter((a) => a.group === g.id).length, member_count: g.members.length,
      is_member: g.members.includes(userId), liked: 0, id_queriable: true,
      share_slogan: `欢迎加入「${g.name}」`, tags: '', visible: true };
  }

  activity(a, userId) {
    const likes = this.likes.get(a.id) || new Map();
    const g = data.groups.find((x) => x.id === a.group);
    const record = { id: a.id, group: a.group, group_name: g ? g.name : '', author: this.author(a.author, a.group),
      words: a.words, timestamp: isoTime(a.timestamp), liked: likes.get(userId) || 0, likes: likes.size,
      comments: this.comments.filter((c) => c.activity === a.id).length, type: 'default', images: [] };
    if (a.video) {
      record.type = 'video';
      record.video = a.video;
    } else if (a.files.length > 0) {
      record.type = 'file';
      record.files = a.files;
    } else if (a.survey) {
      record.type = 'survey';
      record.survey = { accept_tip: a.survey.accept_tip !== false, type: 0, id: a.survey.id, file: a.survey.file };
    } else if (a.meeting) {
      record.type = 'meeting';
      record.meeting = { name: a.meeting.name, end_time: '', create_time: isoTime(a.timestamp), id: String(a.id) };
    } else {
      record.images = a.images.map((i) => ({ url: i.url, url_qc: i.url, target_name: '', target: '', sequence: i.sequence }));
    }
    return this.kinds.decorate(a, record, userId);
  }

  comment(c) {
    const target = this.comments.find((x) => x.id === c.target);
    const activity = this.activities.find((a) => a.id === c.activity);
    const groupId = activity ? activity.group : 0;
    return { id: c.id, author: this.author(c.author, groupId), target: c.target,
      target_author_id: target ? target.author : 0,
      target_name: target ? this.users.get(target.author).nickname : '',
      target_alias: target ? this.memberName(groupId, target.author) : '',
      comment: c.comment, timestamp: isoTime(c.timestamp) };
  }

  page(list, page, path, extraQuery) {
    const count = list.length;
    const size = this.pageSize;
    const last = Math.max(1, Math.ceil(count / size));
    if (!Number.isInteger(page) || page < 1 || page > last) return json(404, { detail: '无效页面。' });
    const link = (n) => {
      const q = new URLSearchParams(extraQuery);
      q.set('page', String(n));
      return `${this.origin()}${path}?${q}`;
    };
    return json(200, { count, next: page < last ? link(page + 1) : null, previous: page > 1 ? link(page - 1) : null,
      results: list.slice((page - 1) * size, page * size) });
  }

  // --- sessions -----------------------------------------------------------

  // Session ids are derived from the user id, so a session saved by the
  // client stays valid across runs of the demo (until it logs out).
  static sessionFor(userId) {
    return crypto.createHash('sha256').update(`velora-demo-session:${userId}`).digest('hex').slice(0, 32);
  }

  userOfSession(request) {
    const sid = cookiesOf(request.headers).sessionid;
    if (!sid || this.loggedOut.has(sid)) return 0;
    for (const id of this.users.keys()) if (Demo.sessionFor(id) === sid) return id;
    return 0;
  }

  login(userId) {
    const sid = Demo.sessionFor(userId);
    this.loggedOut.delete(sid);
    this.issued.session_ids.add(sid);
    return sid;
  }

  issueCsrfToken() {
    const token = crypto.randomBytes(16).toString('hex');
    this.issued.csrf_tokens.add(token);
    return token;
  }

  issuedSecrets() {
    return Object.fromEntries(Object.entries(this.issued).map(([kind, values]) => [kind, [...values]]));
  }

  confirmQr(id) {
    let confirmed = 0;
    for (const [loginId, userId] of this.qr) {
      if (userId === 0 && (!id || id === loginId)) {
        this.qr.set(loginId, data.DEMO_USER_ID);
        confirmed++;
      }
    }
    return confirmed;
  }

  findUser(identifier) {
    for (const u of this.users.values()) {
      if (identifier && (u.username === identifier || u.phone === identifier || u.email === identifier)) return u;
    }
    return null;
  }

  // --- routes -------------------------------------------------------------

  handle(request) {
    this.build();
    const { method, path } = request;
    const q = new Map(request.query);
    const num = (k) => Number(q.get(k));
    const publicRoute = this.publicRoute(request, q);
    if (publicRoute) return publicRoute;

    const routes = [
      ...circles.routes(this, request, q, { json, jsonOf }),
      ['GET', /^\/api-auth\/logout\/$/, () => this.logout(request)],
      ['GET', /^\/kqorg-mine-organization\/$/, (uid) => json(200, data.organizations
        .filter((o) => o.members[uid]).map((o) => this.membership(o, uid)))],
      ['PUT', /^\/kqorg-mine-organization\/(\d+)\/$/, (uid, m) => json(200, { id: Number(m[1]),
        last_access: jsonOf(request.body).last_access || '' })],
      ['GET', /^\/kqmyfavo-v1\.7\.0\/$/, (uid) => json(200, data.groups.filter((g) => g.members.includes(uid))
        .map((g, i) => this.favo(g, i)))],
      ['GET', /^\/kqgroup\/(\d+)\/$/, (uid, m) => {
        const g = data.groups.find((x) => x.id === Number(m[1]));
        return g ? json(200, this.groupDetail(g, uid)) : json(404, { detail: '未找到。' });
      }],
      ['GET', /^\/kqgroup-my-role\/$/, (uid) => {
        const g = data.groups.find((x) => x.id === num('group'));
        if (!g) return json(404, { detail: '未找到。' });
        return json(200, { role: DemoActivities.roleOf(uid, g) });
      }],
      ['GET', /^\/kqgroup-members\/$/, () => {
        const g = data.groups.find((x) => x.id === num('group'));
        if (!g) return json(404, { detail: '未找到。' });
        const list = g.members.map((id, i) => ({ id: g.id * 100 + i, alias: this.memberName(g.id, id),
          member: { id, nickname: this.users.get(id).nickname, portrait: '', portrait_qc: this.users.get(id).portrait_qc } }));
        if (q.get('nopage') === '1') return json(200, list);
        return this.page(list, q.has('page') ? num('page') : 1, path, { group: String(g.id) });
      }],
      ['GET', /^\/kqorg-group\/$/, () => json(200, data.groups.filter((g) => g.organization === num('organization'))
        .map((g) => ({ id: g.id, name: g.name, description: g.description, portrait_qc: g.portrait_qc,
          owner: { id: g.owner, nickname: this.users.get(g.owner).nickname } })))],
      ['GET', /^\/kqorg-user\/$/, () => {
        const o = data.organizations.find((x) => x.id === num('organization'));
        return o ? json(200, Object.keys(o.members).map((uid) => this.membership(o, Number(uid))))
          : json(404, { detail: '未找到。' });
      }],
      ['GET', /^\/kquser-brief\/(\d+)\/$/, (uid, m) => {
        const u = this.user(Number(m[1]));
        return u ? json(200, u) : json(404, { detail: '未找到。' });
      }],
      ['GET', /^\/kqfriend-mine\/$/, () => json(200, data.friends.map((id) => ({
        friend_to: { id, nickname: this.users.get(id).nickname, portrait_qc: this.users.get(id).portrait_qc },
        remark_name: this.users.get(id).nickname })))],
      ['GET', /^\/kqactivity-list\/$/, (uid) => this.page(this.feed(num('group')).map((a) => this.activity(a, uid)),
        q.has('page') ? num('page') : 1, path, { group: q.get('group') || '', zep_version: q.get('zep_version') || '' })],
      ['GET', /^\/kqactivity-list\/(\d+)\/$/, (uid, m) => {
        const a = this.activities.find((x) => x.id === Number(m[1]));
        return a ? json(200, this.activity(a, uid)) : json(404, { detail: '未找到。' });
      }],
      ['DELETE', /^\/kqactivity-list\/(\d+)\/$/, (uid, m) => {
        const done = this.kinds.deleteActivity(uid, Number(m[1]));
        return done.json ? json(done.status, done.json) : { status: done.status, headers: {}, body: Buffer.alloc(0) };
      }],
      ['GET', /^\/kqactivity-query\/$/, (uid) => {
        const keyword = q.get('keyword') || '';
        const found = this.feed(num('group')).filter((a) => keyword !== '' && a.words.includes(keyword))
          .map((a) => ({ ...this.activity(a, uid), index_type: 'words', matched: keyword }));
        return this.page(found, q.has('page') ? num('page') : 1, path,
          { group: q.get('group') || '', keyword, zep_version: q.get('zep_version') || '' });
      }],
      ['GET', /^\/kqactivity-at-list\/$/, () => {
        const g = data.groups.find((x) => x.id === num('group'));
        return g ? json(200, g.members.map((id) => ({ member: id, portrait_qc: this.users.get(id).portrait_qc,
          alias: this.memberName(g.id, id) }))) : json(404, { detail: '未找到。' });
      }],
      ['POST', /^\/kqactivity-like\/$/, (uid) => this.like(uid, Number(formOf(request.body).activity))],
      ['DELETE', /^\/kqactivity-like\/(\d+)\/$/, (uid, m) => this.unlike(uid, Number(m[1]))],
      ['GET', /^\/kqactivity-comment\/$/, () => this.page(this.comments.filter((c) => c.activity === num('activity'))
        .sort((x, y) => y.timestamp - x.timestamp).map((c) => this.comment(c)), q.has('page') ? num('page') : 1, path,
        { activity: q.get('activity') || '' })],
      ['GET', /^\/kqactivity-comment\/(\d+)\/$/, (uid, m) => {
        const c = this.comments.find((x) => x.id === Number(m[1]));
        return c ? json(200, this.comment(c)) : json(404, { detail: '未找到。' });
      }],
      ['POST', /^\/kqactivity-comment\/$/, (uid) => this.postComment(uid, jsonOf(request.body))],
      ['DELETE', /^\/kqactivity-comment\/(\d+)\/$/, (uid, m) => this.deleteComment(uid, Number(m[1]))],
      ['POST', /^\/kqactivity-new-default\/$/, (uid) => this.postActivity(uid, jsonOf(request.body), 'default')],
      ['POST', /^\/kqactivity-new-with-image\/$/, (uid) => this.postActivity(uid, jsonOf(request.body), 'image')],
      ['POST', /^\/kqactivity-new-with-file\/$/, (uid) => this.postActivity(uid, jsonOf(request.body), 'file')],
      ['POST', /^\/kqactivity-new-with-video\/$/, (uid) => this.postActivity(uid, jsonOf(request.body), 'video')],
      ['PUT', /^\/kqactivity-mark-published\/(\d+)\/$/, (uid, m) => this.markPublished(uid, Number(m[1]),
        jsonOf(request.body))],
      ['GET', /^\/kqqc-upload-request\/$/, () => this.uploadTicket(q)],
      ['POST', /^\/kqactivity-new-with-meeting\/$/, (uid) => this.postMeeting(uid, jsonOf(request.body))],
      ['GET', /^\/kqactivity-join-meeting\/$/, () => json(200, this.kinds.meetingJoinInfo(num('activity'))
        || this.meetingJoinInfo(num('activity')))],
      ['GET', /^\/vledu\/getActivityInfo\/$/, () => json(200, this.kinds.reportStatus(num('activityId'))
        || { status: this.surveyStatus(num('activityId')) })],
      ...this.groupEvents.routes(request, q),
      ...this.organizations.routes(request, q),
    ];
    const route = routes.find(([m, re]) => m === method && re.test(path));
    if (!route) return null;
    const uid = this.userOfSession(request);
    if (uid === 0) return json(403, { detail: '身份认证信息未提供。' });
    if (method !== 'GET' && !this.csrfOk(request)) return json(403, { detail: 'CSRF验证失败。' });
    return route[2](uid, route[1].exec(path));
  }

  csrfOk(request) {
    const cookie = cookiesOf(request.headers).csrftoken;
    return !!cookie && request.headers['x-csrftoken'] === cookie;
  }

  // Routes open without a session: pages, the login road, registration and reset.
  publicRoute(request, q) {
    const { method, path } = request;
    const form = () => formOf(request.body);
    const media = this.kinds.serveMedia(request);
    if (media) return media;
    if (method === 'GET' && path === '/agreement.html') {
      return html(200, '<!doctype html><meta charset="utf-8"><title>用户协议</title><h1>Velora用户协议</h1>'
        + '<p>这是本地演示平台的用户协议页面。</p>');
    }
    if (method === 'GET' && path === '/meeting.html') {
      return html(200, '<!doctype html><meta charset="utf-8"><title>视频会议</title><h1>视频会议（演示）</h1>');
    }
    if (path === '/api-auth/login/' && method === 'GET') {
      const token = this.issueCsrfToken();
      return html(200, '<!doctype html><title>login</title>', { 'Set-Cookie': setCookie('csrftoken', token, 31449600, false) });
    }
    if (path === '/api-auth/login/' && method === 'POST') return this.accountLogin(request, form());
    if (method === 'GET' && path === '/kqget-real-username/') {
      const input = q.get('inputUsername') || '';
      const u = this.findUser(input);
      return json(200, { realUsername: u ? u.username : input });
    }
    if (method === 'GET' && path === '/kqqrcode-login/') {
      const id = crypto.randomUUID();
      this.qr.set(id, 0);
      this.issued.qr_login_ids.add(id);
      if (this.qr.size > 200) this.qr.delete(this.qr.keys().next().value);  // the client renews every minute
      return json(200, { id });
    }
    if (method === 'GET' && path === '/kqqrcode-login-state/') {
      const userId = this.qr.get(q.get('id') || '');
      if (userId === undefined) return json(404, { detail: '二维码已失效。' });
      if (userId === 0) return json(200, { session_key: '' });
      this.qr.delete(q.get('id'));
      return json(200, { session_key: this.login(userId) });
    }
    if (method === 'GET' && (path === '/kqphone-registered-check/' || path === '/kqemail-registered-check/')) {
      return json(200, { registered: !!this.findUser(q.get('phone') || q.get('email') || '') });
    }
    if (method === 'POST' && (path === '/kqverify-gen/' || path === '/kqemailverify-gen/')) {
      const f = form();
      if (!f.identifier || !['register', 'password_reset'].includes(f.type)) return json(400, { detail: '参数错误' });
      return json(200, { detail: '验证码已发送' });
    }
    if (method === 'POST' && path === '/kqverify/') {
      return form().code === data.VERIFY_CODE ? json(200, { detail: 'ok' })
        : json(400, { error_code: 3, detail: '验证码错误' });
    }
    if (method === 'POST' && (path === '/kquser-register/' || path === '/kquser-email-register/')) {
      return this.register(form());
    }
    if (method === 'POST' && (path === '/kquser-password-reset/' || path === '/kquser-email-password-reset/')) {
      const f = form();
      const u = this.findUser(f.phone || f.email || '');
      if (!u || !f.password || f.password.length < 6) return json(400, { detail: '重置失败' });
      u.password = f.password;
      return json(200, { detail: '密码已修改' });
    }
    return null;
  }

  accountLogin(request, f) {
    if (!this.csrfOk(request)) return json(403, { detail: 'CSRF验证失败。' });
    const u = this.findUser(f.username || '');
    if (!u || u.username !== f.username || u.password !== f.password) {
      return html(200, '<!doctype html><title>login</title><p>请输入正确的用户名和密码。</p>');
    }
    const next = typeof f.next === 'string' && /^\/[^/\\]/.test(f.next) ? f.next : '/';
    return { status: 302, headers: {
      Location: `${this.origin()}${next}`,
      'Set-Cookie': [setCookie('csrftoken', this.issueCsrfToken(), 31449600, false),
        setCookie('sessionid', this.login(u.id), 1209600, true)],
    }, body: Buffer.alloc(0) };
  }

  logout(request) {
    const sid = cookiesOf(request.headers).sessionid;
    if (sid) this.loggedOut.add(sid);
    return json(200, { detail: '已退出登录' }, { 'Set-Cookie': 'sessionid=""; expires=Thu, 01 Jan 1970 00:00:00 GMT; Max-Age=0; Path=/' });
  }

  register(f) {
    const identifier = f.phone || f.email || '';
    if (!identifier || this.findUser(identifier)) return json(400, { detail: '该账号已存在' });
    if (!f.password || f.password.length < 6) return json(400, { detail: '密码太短' });
    const id = this.nextId++;
    const u = { id, username: identifier, nickname: f.nickname || identifier, realname: '', phone: f.phone || '',
      email: f.email || '', password: f.password, colours: ['#999999', '#DDDDDD'] };
    u.portrait_qc = this.putFile(`portrait-${id}.png`, png(96, 96, ...u.colours), 'image/png');
    this.users.set(id, u);
    return json(201, this.user(id));
  }

  // An image post shows once its images are stored and it was marked published.
  feed(groupId) {
    return this.activities.filter((a) => a.group === groupId && a.published !== false).sort((x, y) => y.timestamp - x.timestamp);
  }

  like(uid, activityId) {
    const likes = this.likes.get(activityId);
    if (!likes) return json(404, { detail: '未找到。' });
    if (likes.has(uid)) return json(400, { detail: '已经点过赞了' });
    const id = this.nextId++;
    likes.set(uid, id);
    return json(201, { id, activity: activityId, user: uid });
  }

  unlike(uid, likeId) {
    for (const likes of this.likes.values()) {
      if (likes.get(uid) === likeId) {
        likes.delete(uid);
        return { status: 204, headers: {}, body: Buffer.alloc(0) };
      }
    }
    return json(404, { detail: '未找到。' });
  }

  postComment(uid, body) {
    const activity = this.activities.find((a) => a.id === Number(body.activity));
    if (!activity || typeof body.comment !== 'string' || body.comment === '') return json(400, { detail: '参数错误' });
    const c = { id: this.nextId++, activity: activity.id, author: uid, target: Number(body.target) || 0,
      timestamp: Date.now(), comment: body.comment };
    this.comments.push(c);
    return json(201, this.comment(c));
  }

  deleteComment(uid, id) {
    const i = this.comments.findIndex((c) => c.id === id);
    if (i < 0) return json(404, { detail: '未找到。' });
    if (this.comments[i].author !== uid) return json(403, { detail: '无权删除' });
    this.comments.splice(i, 1);
    return { status: 204, headers: {}, body: Buffer.alloc(0) };
  }

  // A meeting in a circle of an organisation; circles of no organisation hold none.
  postMeeting(uid, body) {
    const g = data.groups.find((x) => x.id === Number(body.group));
    if (!g || !g.members.includes(uid)) return json(400, { detail: '不能在该圈子发布' });
    if (!g.organization) return json(403, { detail: '该圈子不能发布视频会议' });
    const a = { id: this.nextId++, group: g.id, author: uid, words: String(body.words || ''), timestamp: Date.now(),
      images: [], files: [], meeting: { name: String(body.meeting_name || ''), at_all: !!body.at_all,
        at_list: Array.isArray(body.at_list) ? body.at_list : [] } };
    this.activities.unshift(a);
    this.likes.set(a.id, new Map());
    return json(201, this.activity(a, uid));
  }

  // The web host's meeting room of a meeting activity.
  meetingJoinInfo(activityId) {
    const a = this.activities.find((x) => x.id === activityId && x.meeting);
    if (!a) return { code: 'meeting_not_found', result: '' };
    return { code: 'success', result: `${this.origin()}/meeting/room.html?activity=${a.id}` };
  }

  // A report's status: 0 pre-posted, 1 live, 2 ended (the demo's own reports have ended).
  surveyStatus(activityId) {
    const a = this.activities.find((x) => x.id === activityId || (x.survey && x.survey.id === activityId));
    return a && a.survey && a.survey.status !== undefined ? a.survey.status : 2;
  }

  postActivity(uid, body, kind) {
    const g = data.groups.find((x) => x.id === Number(body.group));
    if (!g || !g.members.includes(uid)) return json(400, { detail: '不能在该圈子发布' });
    const a = { id: this.nextId++, group: g.id, author: uid, words: String(body.words || ''), timestamp: Date.now(),
      images: [], files: [] };
    const reply = {};
    if (kind === 'image') {
      const images = Array.isArray(body.images) ? body.images : [];
      // One ticket per image, on a storage domain without a scheme, as the
      // platform's are: the client addresses the image as http://domain/key.
      reply.images_meta = images.map((img) => this.ticket('image', String(img.checksum || ''), '', true));
      a.images = images.map((img, n) => ({ url: `${this.origin()}/files/${reply.images_meta[n].key}`,
        sequence: Number.isInteger(img.sequence) ? img.sequence : n }));
      a.published = false;
    } else if (kind === 'file') {
      a.files = (Array.isArray(body.files) ? body.files : []).map((f, n) => ({ id: this.nextId++,
        name: String(f.name || ''), size: Number(f.size) || 0, url: `${f.domain}/${f.key}`,
        sequence: Number.isInteger(f.sequence) ? f.sequence : n, checksum: String(f.checksum || '') }));
    } else if (kind === 'video') {
      const v = body.video && typeof body.video === 'object' ? body.video : {};
      if (typeof v.key !== 'string' || !this.ctx.upload.object(v.key)) return json(400, { detail: '视频不存在' });
      a.video = { id: this.nextId++, size: Number(v.size) || 0, url: `${v.domain}/${v.key}`,
        checksum: String(v.checksum || ''), time_len: Number(v.time_len) || 0, encoding: 'h264', extension: 'mp4' };
    }
    this.activities.push(a);
    this.likes.set(a.id, new Map());
    return json(201, { ...this.activity(a, uid), ...reply });
  }

  markPublished(uid, id, body) {
    const a = this.activities.find((x) => x.id === id);
    if (!a) return json(404, { detail: '未找到。' });
    if (a.author !== uid) return json(403, { detail: '您没有执行该操作的权限。' });
    if (body.published !== true) return json(400, { detail: '参数错误' });
    a.published = true;
    return json(200, { id, published: true });
  }

  ticket(type, checksum, extra, bareDomain = false) {
    // A report's pages lie under its document's address: "<key>/PDF/<n>".
    const key = `${type}/${checksum || crypto.randomBytes(8).toString('hex')}${extra}`;
    const policy = Buffer.from(JSON.stringify({ scope: `demo:${key}`, deadline: Math.floor(Date.now() / 1000) + 3600 }))
      .toString('base64').replace(/\+/g, '-').replace(/\//g, '_');
    const domain = `${this.origin()}/files`;
    const uptoken = `demo-ak:${crypto.randomBytes(12).toString('base64url')}:${policy}`;
    this.issued.upload_tokens.add(uptoken);
    return { bucket: 'demo', domain: bareDomain ? domain.replace(/^https?:\/\//, '') : domain, key, uptoken };
  }

  uploadTicket(q) {
    const type = q.get('type') || 'files';
    const extra = (q.get('extra') || '').replace(/[^0-9A-Za-z_/-]/g, '').replace(/\/{2,}/g, '/');
    return json(200, this.ticket(type, (q.get('checksum') || '').replace(/[^0-9A-Za-z]/g, ''), extra));
  }
}

function createDemo(ctx) {
  return new Demo(ctx);
}

module.exports = { createDemo, Demo };
