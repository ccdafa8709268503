'use strict';
// Demo group events: one event per circle, found through the circle. The
// circle's owner reads the whole event with its registrations, edits it and
// manages the registrations; other members read its public data only.
//
// Circle 301 (owned by the demo user) has an event with fees, early-bird
// prices, extra fields, invoice items and 53 registrations (7 pages of 8);
// circle 302 has one with fees that the demo user only reads; circle 303 one
// without fees; the other circles have none.
const data = require('./demodata');

const ABBR = /^[a-zA-Z0-9_]+$/;
const DAY = 24 * 3600 * 1000;

function json(status, value) {
  return { status, headers: { 'Content-Type': 'application/json; charset=utf-8' },
    body: Buffer.from(JSON.stringify(value)) };
}

// Event times as the platform writes them: UTC, whole seconds, final Z.
function utc(ms) {
  return new Date(ms).toISOString().replace(/\.\d{3}Z$/, 'Z');
}

function parseUtc(text) {
  if (typeof text !== 'string' || !/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/.test(text)) return NaN;
  return Date.parse(text);
}

function jsonOf(body) {
  try {
    const value = JSON.parse(body.toString('utf8'));
    return value && typeof value === 'object' ? value : {};
  } catch (e) {
    return {};
  }
}

const SURNAMES = ['王', '李', '张', '刘', '陈', '杨', '赵', '黄', '周', '吴', '徐', '孙', '胡', '朱', '高', '林', '何', '郭'];
const GIVEN = ['伟', '芳', '娜', '敏', '静', '丽', '强', '磊', '军', '洋', '勇', '艳', '杰', '娟', '涛', '明', '超', '霞', '平', '刚'];
const SCHOOLS = ['星河实验学校', '青禾中学', '城南小学', '第一高级中学'];
const GRADES = ['高一', '高二', '初三', '六年级'];

// The demo circle's 53 registrations with their charge records and invoices.
function teachersMeeting(start) {
  const identities = [{ id: 1, name: '教师', price: '300.00', discount_price: '240.00' },
    { id: 2, name: '学生', price: '100.00', discount_price: '80.00' },
    { id: 3, name: '家长', price: '150.00', discount_price: '120.00' }];
  const event = { id: 41, kqgroup: 301, name: '青禾教研年会', description: '年度教研成果交流与课题研讨，欢迎各校老师报名参加。',
    name_abbr_en: 'qinghe_annual', begin_at: utc(start + 30 * DAY), end_at: utc(start + 31 * DAY),
    is_charged: true, has_early_discount: true, discount_before: utc(start + 10 * DAY),
    register_identity: identities, other_info: [{ id: 1, name: '学校' }, { id: 2, name: '年级' }],
    invoice_content: [{ id: 1, invoice_content: '会议费' }, { id: 2, invoice_content: '培训费' }],
    register_info: [], charge_info: [], invoice: [] };
  for (let n = 0; n < 53; n++) {
    const id = 7001 + n;
    const identity = identities[n % 3];
    event.register_info.push({ id, realname: SURNAMES[n % SURNAMES.length] + GIVEN[(n * 7) % GIVEN.length],
      phone: `139${String(10000000 + n * 7919).slice(-8)}`, email: `member${n + 1}@velora.test`,
      register_at: utc(start - (53 - n) * 3600 * 1000 * 5), register_identity: identity.id,
      other_info: JSON.stringify({ 学校: SCHOOLS[n % SCHOOLS.length], 年级: GRADES[n % GRADES.length] }) });
    if (n % 10 === 9) continue;  // registered, no charge record yet
    const invoiceType = (n % 3) + 1;
    const invoiceId = invoiceType === 1 ? 0 : 9001 + n;
    // Some paid in full (written with or without cents), some not yet.
    const paid = n % 4 === 3 ? '0.00' : (n % 4 === 1 ? identity.price.replace('.00', '') : identity.price);
    event.charge_info.push({ register_info: id, total: identity.price, paid, invoice_type: invoiceType,
      invoice: invoiceId, invoice_address: invoiceType === 3 ? '北京市海淀区学院路 37 号' : '' });
    if (invoiceId !== 0) {
      event.invoice.push({ id: invoiceId, title: SCHOOLS[n % SCHOOLS.length], content: '会议费',
        taxpayer_id: `91110108${String(100000000 + n * 12345).slice(-9)}X` });
    }
  }
  return event;
}

function gradeMeeting(start) {
  return { id: 42, kqgroup: 302, name: '高一年级家长开放日', description: '走进课堂，了解孩子的学习生活。',
    name_abbr_en: 'grade1_open_day', begin_at: utc(start + 14 * DAY), end_at: utc(start + 14 * DAY + 4 * 3600 * 1000),
    is_charged: true, has_early_discount: true, discount_before: utc(start + 7 * DAY),
    register_identity: [{ id: 11, name: '家长', price: '50.00', discount_price: '30.00' },
      { id: 12, name: '学生', price: '20.00', discount_price: '10.00' }],
    other_info: [{ id: 11, name: '学生姓名' }], invoice_content: [{ id: 11, invoice_content: '活动费' }],
    register_info: [], charge_info: [], invoice: [] };
}

function familyMeeting(start) {
  return { id: 43, kqgroup: 303, name: '家长会', description: '', name_abbr_en: 'parents_meeting',
    begin_at: utc(start + 3 * DAY), end_at: utc(start + 3 * DAY + 2 * 3600 * 1000), is_charged: false,
    has_early_discount: false, discount_before: null, register_identity: [], other_info: [],
    invoice_content: [], register_info: [], charge_info: [], invoice: [] };
}

class GroupEvents {
  constructor(start) {
    // Whole days from the server's start, so the demo's times look fresh.
    const day = Math.floor(start / DAY) * DAY;
    this.events = [teachersMeeting(day), gradeMeeting(day), familyMeeting(day)];
    this.nextId = 100;
  }

  eventOf(groupId) {
    return this.events.find((e) => e.kqgroup === groupId) || null;
  }

  static basicInfo(e) {
    const { name, description, name_abbr_en, begin_at, end_at, is_charged, has_early_discount, discount_before } = e;
    return { name, description, name_abbr_en, begin_at, end_at, is_charged, has_early_discount, discount_before,
      register_identity: e.register_identity.map(({ name: n, price, discount_price }) => ({ name: n, price, discount_price })) };
  }

  // The routes of demo.js's table: [method, path pattern, (uid) => reply].
  routes(request, q) {
    const group = () => data.groups.find((g) => g.id === Number(q.get('group')));
    const owned = (uid, then) => {
      const g = group();
      if (!g) return json(404, { detail: '未找到。' });
      if (g.owner !== uid) return json(403, { detail: '只有圈主可以管理圈活动' });
      return then(g);
    };
    return [
      ['GET', /^\/kqgroup-event\/$/, (uid) => owned(uid, (g) => {
        const e = this.eventOf(g.id);
        return json(200, e ? { created: true, event: e } : { created: false });
      })],
      ['GET', /^\/kqgroup-event-basic-info\/$/, (uid) => {
        const g = group();
        if (!g) return json(404, { detail: '未找到。' });
        if (!g.members.includes(uid)) return json(403, { detail: '不是圈成员' });
        const e = this.eventOf(g.id);
        return json(200, e ? { created: true, event: GroupEvents.basicInfo(e) } : { created: false });
      }],
      ['GET', /^\/kqgroup-event-abbr-used-check\/$/, () => {
        const abbr = q.get('abbr') || '';
        return json(200, { used: this.events.some((e) => e.name_abbr_en === abbr) });
      }],
      ['POST', /^\/kqgroup-event\/$/, (uid) => owned(uid, (g) => this.save(g, jsonOf(request.body)))],
      ['GET', /^\/kqgroup-event-register-info-list\/$/, (uid) => owned(uid, (g) => {
        const e = this.eventOf(g.id);
        if (!e || e.id !== Number(q.get('event'))) return json(404, { detail: '未找到。' });
        return json(200, { register_info: e.register_info, charge_info: e.charge_info, invoice: e.invoice });
      })],
      ['POST', /^\/kqgroup-event-register-info\/$/, (uid) => owned(uid, (g) => this.updateRegistration(g, jsonOf(request.body)))],
      ['POST', /^\/kqgroup-event-register-info\/delete\/$/, (uid) => owned(uid, (g) => this.deleteRegistrations(g, jsonOf(request.body)))],
    ];
  }

  save(g, body) {
    const old = this.eventOf(g.id);
    const fail = (detail) => json(400, { detail });
    const text = (v) => (typeof v === 'string' ? v.trim() : '');
    if (!text(body.name)) return fail('活动名不能为空');
    if (!ABBR.test(text(body.name_abbr_en))) return fail('英文简称只能使用字母、数字或下划线');
    if (this.events.some((e) => e !== old && e.name_abbr_en === body.name_abbr_en)) return fail('该英文简称已被使用');
    const begin = parseUtc(body.begin_at);
    const end = parseUtc(body.end_at);
    if (Number.isNaN(begin) || Number.isNaN(end) || end < begin) return fail('活动时间不正确');
    const charged = body.is_charged === true;
    const early = charged && body.has_early_discount === true;
    if (early && Number.isNaN(parseUtc(body.discount_before))) return fail('早鸟票截止时间不正确');
    const ids = (list, key) => (Array.isArray(list) ? list : []).map((x) => ({ ...x,
      id: Number.isInteger(x.id) && x.id > 0 ? x.id : this.nextId++, [key]: text(x[key]) }));
    const identities = charged ? ids(body.register_identity, 'name') : [];
    if (charged && identities.length === 0) return fail('请至少设置一种注册身份');
    const e = old || { id: this.nextId++, kqgroup: g.id, register_info: [], charge_info: [], invoice: [] };
    Object.assign(e, { name: text(body.name), description: text(body.description), name_abbr_en: body.name_abbr_en,
      begin_at: body.begin_at, end_at: body.end_at, is_charged: charged, has_early_discount: early,
      discount_before: early ? body.discount_before : null,
      register_identity: identities.map((x) => ({ id: x.id, name: x.name, price: String(x.price || ''),
        discount_price: early ? String(x.discount_price || '') : '' })),
      invoice_content: charged ? ids(body.invoice_content, 'invoice_content') : [],
      other_info: ids(body.other_info, 'name').map((x) => ({ id: x.id, name: x.name })) });
    if (!old) this.events.push(e);
    return json(old ? 200 : 201, e);
  }

  updateRegistration(g, body) {
    const e = this.eventOf(g.id);
    const r = e && e.register_info.find((x) => x.id === body.id);
    if (!r) return json(404, { detail: '未找到。' });
    for (const key of ['realname', 'phone', 'email']) {
      if (typeof body[key] !== 'string' || body[key] === '') return json(400, { detail: `${key} 不能为空` });
      r[key] = body[key];
    }
    if (body.other_info && typeof body.other_info === 'object') r.other_info = JSON.stringify(body.other_info);
    const charge = e.charge_info.find((c) => c.register_info === r.id);
    if (charge && Number.isInteger(body.register_identity)) r.register_identity = body.register_identity;
    if (charge && typeof body.total === 'string' && body.total !== '') charge.total = body.total;
    return json(200, r);
  }

  deleteRegistrations(g, body) {
    const e = this.eventOf(g.id);
    if (!e) return json(404, { detail: '未找到。' });
    const ids = new Set(Array.isArray(body.id) ? body.id : []);
    e.register_info = e.register_info.filter((r) => !ids.has(r.id));
    e.charge_info = e.charge_info.filter((c) => !ids.has(c.register_info));
    return { status: 204, headers: {}, body: Buffer.alloc(0) };
  }
}

module.exports = { GroupEvents };
