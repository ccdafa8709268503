'use strict';
// Demo mode's organisations and their members: more members of every role
// type, the URL-name check, creating and editing an organisation, its icon,
// member roles, removal, the look-up by phone and the batch import. Only
// managers (types 1 and 2) import or remove members, only a super
// administrator (type 1) sets or cancels administrators, and a viewer acts
// only on members of a higher type number; the server refuses the rest with
// 403, as the platform does.
const { png } = require('./media');

const SUPER_ADMINISTRATOR = 1;
const ADMINISTRATOR = 2;
const ORDINARY = 3;

// Members beyond the core data set, so that the organisation page scrolls and
// shows every role. Phones 1390000 and the user id.
const EXTRA_USERS = [
  { id: 1007, nickname: '孙丽', colours: ['#F5A623', '#FFE0A3'] },
  { id: 1008, nickname: '周杰', colours: ['#4BD962', '#C8F7D1'] },
  { id: 1009, nickname: '吴敏', colours: ['#E94E77', '#FFC2D1'] },
  { id: 1010, nickname: '郑浩', colours: ['#216AE9', '#BBD3FF'] },
  { id: 1011, nickname: '冯雪', colours: ['#7B61FF', '#DCD4FF'] },
  { id: 1012, nickname: '何涛', colours: ['#00A3A3', '#B5ECEC'] },
  { id: 1013, nickname: '钱伟', colours: ['#F8E71C', '#FFF7B3'] },
  { id: 1014, nickname: '许宁', colours: ['#526C98', '#C9D4E8'] },
];

// organisation id -> user id -> [membership id, type, name, department, title]
const EXTRA_MEMBERS = {
  201: { 1007: [5006, ADMINISTRATOR, '孙丽', '教务处', '处长'], 1008: [5007, ORDINARY, '周杰', '高二年级组', '物理教师'],
    1009: [5008, ORDINARY, '吴敏', '高一年级组', '英语教师'], 1010: [5009, ORDINARY, '郑浩', '信息中心', '网络管理员'],
    1011: [5010, ORDINARY, '冯雪', '教研部', '化学教研员'], 1012: [5011, ORDINARY, '何涛', '后勤处', '干事'] },
  202: { 1013: [5104, ORDINARY, '钱伟', '英语组', '教师'], 1014: [5105, ADMINISTRATOR, '许宁', '教务处', '主任'] },
};

// Adds the extra users and memberships to the data set, once.
function extendDemoData(data) {
  for (const u of EXTRA_USERS) {
    if (data.users.some((x) => x.id === u.id)) continue;
    data.users.push({ ...u, username: `user${u.id}`, realname: u.nickname, phone: `1390000${u.id}`,
      email: `user${u.id}@velora.test` });
  }
  for (const [orgId, members] of Object.entries(EXTRA_MEMBERS)) {
    const o = data.organizations.find((x) => x.id === Number(orgId));
    for (const [uid, record] of Object.entries(members)) if (!o.members[uid]) o.members[uid] = record;
  }
}

function json(status, value) {
  return { status, headers: { 'Content-Type': 'application/json; charset=utf-8' }, body: Buffer.from(JSON.stringify(value)) };
}

function noContent() {
  return { status: 204, headers: {}, body: Buffer.alloc(0) };
}

function jsonOf(body) {
  try {
    const value = JSON.parse(body.toString('utf8'));
    return value && typeof value === 'object' ? value : {};
  } catch (e) {
    return {};
  }
}

function formOf(body) {
  const out = {};
  for (const [k, v] of new URLSearchParams(body.toString('utf8'))) out[k] = v;
  return out;
}

const URL_NAME = /^[A-Za-z0-9_]{0,16}$/;

class Organizations {
  constructor(demo, data) {
    this.demo = demo;
    this.data = data;
    this.nextOrgId = 901;
    this.nextGroupId = 951;
  }

  find(id) {
    return this.data.organizations.find((o) => o.id === Number(id));
  }

  typeOf(o, uid) {
    return o && o.members[uid] ? o.members[uid][1] : 0;
  }

  // The membership with that id: [user id, record].
  membershipById(o, mid) {
    const entry = Object.entries(o.members).find(([, record]) => record[0] === mid);
    return entry ? [Number(entry[0]), entry[1]] : null;
  }

  urlNameTaken(name, exceptId) {
    return name !== '' && this.data.organizations.some((o) => o.id !== exceptId && o.name_abbr_en === name);
  }

  routes(request, q) {
    const body = () => jsonOf(request.body);
    return [
      ['GET', /^\/kqorg-name-abbr-en-used-check\/$/, () => json(200, { used: this.urlNameTaken(q.get('name_abbr_en') || '', 0) })],
      ['POST', /^\/kqorg-organization-normal\/$/, (uid) => this.create(uid, body())],
      ['PUT', /^\/kqorg-organization-normal\/(\d+)\/$/, (uid, m) => this.edit(uid, Number(m[1]), body())],
      ['POST', /^\/kqorg-portrait-edit\/$/, (uid) => this.portrait(uid, body())],
      ['PUT', /^\/kqorg-user\/(\d+)\/$/, (uid, m) => this.setType(uid, Number(m[1]), body())],
      ['DELETE', /^\/kqorg-user\/(\d+)\/$/, (uid, m) => this.remove(uid, Number(m[1]), Number(q.get('organization')))],
      ['POST', /^\/kquser-query-by-phone\/$/, () => this.queryByPhone(body().phone_list)],
      ['POST', /^\/kqorg-batch-member-create-join\/$/, (uid) => this.batchImport(uid, formOf(request.body))],
    ];
  }

  checkTexts(b, exceptId) {
    const name = typeof b.name === 'string' ? b.name : '';
    const intro = typeof b.name_abbr === 'string' ? b.name_abbr : '';
    const urlName = typeof b.name_abbr_en === 'string' ? b.name_abbr_en : '';
    if (name === '' || intro === '') return json(400, { detail: '名称和简介不能为空' });
    if (!URL_NAME.test(urlName)) return json(400, { name_abbr_en: ['只能使用字母、数字或下划线'] });
    if (this.urlNameTaken(urlName, exceptId)) return json(400, { name_abbr_en: ['该URL已被使用'] });
    return null;
  }

  create(uid, b) {
    const refused = this.checkTexts(b, 0);
    if (refused) return refused;
    const user = this.demo.users.get(uid);
    const id = this.nextOrgId++;
    const groupId = this.nextGroupId++;
    const today = new Date().toISOString().slice(0, 10);
    const o = { id, name: b.name, name_abbr: b.name_abbr, name_abbr_en: b.name_abbr_en, max_num: 500, create_at: today,
      expire_at: '2030-12-31', meeting_allow: '2030-12-31', main_group_id: groupId, portrait_qc: '',
      members: { [uid]: [this.demo.nextId++, SUPER_ADMINISTRATOR, user ? user.nickname : '', '', ''] } };
    this.data.organizations.push(o);
    this.data.groups.push({ id: groupId, organization: id, name: b.name, description: b.name_abbr, owner: uid,
      members: [uid], colours: ['#216AE9', '#6FA8FF'] });
    return json(201, this.demo.organization(o));
  }

  edit(uid, id, b) {
    const o = this.find(id);
    if (!o) return json(404, { detail: '未找到。' });
    if (this.typeOf(o, uid) !== SUPER_ADMINISTRATOR) return json(403, { detail: '您没有执行该操作的权限。' });
    const refused = this.checkTexts(b, id);
    if (refused) return refused;
    o.name = b.name;
    o.name_abbr = b.name_abbr;
    o.name_abbr_en = b.name_abbr_en;
    return json(200, this.demo.organization(o));
  }

  portrait(uid, b) {
    const o = this.find(b.org_id);
    if (!o) return json(404, { detail: '未找到。' });
    if (this.typeOf(o, uid) !== SUPER_ADMINISTRATOR) return json(403, { detail: '您没有执行该操作的权限。' });
    // Only an object that reached the storage becomes the icon.
    if (typeof b.key !== 'string' || !this.demo.ctx.upload.object(b.key)) return json(400, { detail: '图标不存在' });
    o.portrait_qc = `${b.domain}/${b.key}`;
    return json(200, { url: o.portrait_qc });
  }

  setType(uid, mid, b) {
    const o = this.find(b.organization);
    if (!o) return json(404, { detail: '未找到。' });
    const target = this.membershipById(o, mid);
    if (!target) return json(404, { detail: '未找到。' });
    const type = Number(b.type);
    if (this.typeOf(o, uid) !== SUPER_ADMINISTRATOR || target[1][1] === SUPER_ADMINISTRATOR
        || (type !== ADMINISTRATOR && type !== ORDINARY)) {
      return json(403, { detail: '您没有执行该操作的权限。' });
    }
    target[1][1] = type;
    return json(200, { id: mid, type });
  }

  remove(uid, mid, orgId) {
    const o = this.find(orgId);
    if (!o) return json(404, { detail: '未找到。' });
    const target = this.membershipById(o, mid);
    if (!target) return json(404, { detail: '未找到。' });
    const viewer = this.typeOf(o, uid);
    if (viewer === 0 || viewer > ADMINISTRATOR || viewer >= target[1][1]) {
      return json(403, { detail: '您没有执行该操作的权限。' });
    }
    delete o.members[target[0]];
    for (const g of this.data.groups) {
      if (g.organization === o.id) g.members = g.members.filter((id) => id !== target[0]);
    }
    return noContent();
  }

  queryByPhone(phones) {
    const out = {};
    for (const phone of Array.isArray(phones) ? phones : []) {
      const u = [...this.demo.users.values()].find((x) => x.phone === String(phone));
      if (u) out[u.phone] = { id: u.id, nickname: u.nickname, portrait_qc: u.portrait_qc || '' };
    }
    return json(200, out);
  }

  batchImport(uid, form) {
    const o = this.find(form.organization);
    if (!o) return json(404, { detail: '未找到。' });
    const viewer = this.typeOf(o, uid);
    if (viewer === 0 || viewer > ADMINISTRATOR) return json(403, { detail: '您没有执行该操作的权限。' });
    let batch;
    try {
      batch = JSON.parse(form.batch_member || '');
    } catch (e) {
      batch = null;
    }
    if (!Array.isArray(batch) || batch.length === 0) return json(400, { detail: '没有要导入的成员' });
    const group = this.data.groups.find((g) => g.id === Number(form.group) && g.organization === o.id);
    let registered = 0;
    let joined = 0;
    for (const entry of batch) {
      const phone = String(entry && entry.phone || '');
      const name = String(entry && entry.name || '');
      if (!/^\d{11}$/.test(phone)) continue;
      let u = [...this.demo.users.values()].find((x) => x.phone === phone);
      if (!u) {
        u = this.register(phone, name);
        registered++;
      }
      if (!o.members[u.id]) {
        o.members[u.id] = [this.demo.nextId++, ORDINARY, name || u.nickname, '', ''];
        joined++;
      }
      if (group && !group.members.includes(u.id)) group.members.push(u.id);
    }
    return json(200, { registered, joined });
  }

  // A user made by the import: the password is the phone's last six digits.
  register(phone, name) {
    const id = this.demo.nextId++;
    const u = { id, username: phone, nickname: name || phone, realname: name, phone, email: '',
      password: phone.slice(-6), colours: ['#999999', '#DDDDDD'] };
    u.portrait_qc = this.demo.putFile(`portrait-${id}.png`, png(96, 96, ...u.colours), 'image/png');
    this.demo.users.set(id, u);
    return u;
  }
}

module.exports = { Organizations, extendDemoData };
