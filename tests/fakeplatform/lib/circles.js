'use strict';
// Demo mode: what the circle pages ask of the platform besides the demo's
// reads. Creating circles, unfollowing, the member list with stable
// membership ids, removing and inviting members, the remark names of
// friends, and the activity search with the server's match markup. The
// server enforces ownership: an owner cannot unfollow their own circle, and
// only the owner removes members.
const circleData = require('./circledata');

// The font tag the server puts around the first match, 22 characters long.
const MATCH_OPEN = '<a><font color="#ff5b5b">';
const MATCH_CLOSE = '</font></a>';
const FAVO_BASE = 8000;

let extended = false;
// Membership ids, stable while the server runs: "group:user" -> id.
const memberships = new Map();

// Adds the circle pages' demo data to the demo data set, once.
function extendDemoData(data) {
  if (extended) return;
  extended = true;
  data.activities.push(...circleData.activities);
  data.groups.push(...circleData.groups);
  data.friendRemarks = { ...circleData.friendRemarks };
}

function membershipId(groupId, userId) {
  const key = `${groupId}:${userId}`;
  if (!memberships.has(key)) memberships.set(key, 60001 + memberships.size);
  return memberships.get(key);
}

// The circle and the user of a membership id; null for an unknown id.
function membershipOf(id) {
  for (const [key, value] of memberships) {
    if (value === id) {
      const [groupId, userId] = key.split(':').map(Number);
      return { groupId, userId };
    }
  }
  return null;
}

// The words with the first match of the keyword, in any case, marked.
function markMatch(words, keyword) {
  const at = words.toLowerCase().indexOf(keyword.toLowerCase());
  if (at < 0) return words;
  return words.slice(0, at) + MATCH_OPEN + words.slice(at, at + keyword.length) + MATCH_CLOSE
    + words.slice(at + keyword.length);
}

// The routes, placed before the demo's own; each gets the user id and the
// path's match, after the demo checked the session and the CSRF token.
function routes(demo, request, q, { json, jsonOf }) {
  const data = require('./demodata');
  const num = (k) => Number(q.get(k));
  const group = (id) => data.groups.find((g) => g.id === id);
  const body = () => jsonOf(request.body);
  const noContent = { status: 204, headers: {}, body: Buffer.alloc(0) };

  const members = (g) => g.members.map((id) => ({ id: membershipId(g.id, id), alias: demo.memberName(g.id, id),
    member: { id, nickname: demo.users.get(id).nickname, portrait: '', portrait_qc: demo.users.get(id).portrait_qc || '' } }));

  const create = (uid, organization) => {
    const b = body();
    const name = typeof b.name === 'string' ? b.name : '';
    if (name === '' || name.length > 20) return json(400, { name: ['圈名称不能为空且不超过20个字'] });
    if (organization === 0 && (b.type !== 'default' || b.mode !== 2)) return json(400, { detail: '参数错误' });
    if (organization !== 0) {
      const o = data.organizations.find((x) => x.id === organization);
      if (!o || !o.members[uid]) return json(403, { detail: '您不是该机构的成员' });
    }
    const g = { id: demo.nextId++, organization, name, description: String(b.description || ''), owner: uid,
      members: [uid], colours: ['#216AE9', '#9BE7E7'], visible: b.visible === true, join_mode: Number(b.join_mode) || 0 };
    data.groups.push(g);
    return json(201, { id: g.id, name: g.name, description: g.description, organization, visible: g.visible,
      join_mode: g.join_mode });
  };

  return [
    ['POST', /^\/kqgroup-edit\/$/, (uid) => create(uid, 0)],
    ['POST', /^\/kqorg-group-edit\/$/, (uid) => create(uid, Number(body().organization) || -1)],
    ['DELETE', /^\/kqmyfavo\/(\d+)\/$/, (uid, m) => {
      const g = group(Number(m[1]) - FAVO_BASE);
      if (!g || !g.members.includes(uid)) return json(404, { detail: '未找到。' });
      if (g.owner === uid) return json(403, { detail: '不能取消关注自己创建的圈' });
      g.members = g.members.filter((id) => id !== uid);
      return noContent;
    }],
    ['GET', /^\/kqgroup-members\/$/, (uid) => {
      const g = group(num('group'));
      if (!g) return json(404, { detail: '未找到。' });
      if (!g.members.includes(uid)) return json(403, { detail: '您不是该圈的成员' });
      if (q.get('nopage') === '1') return json(200, members(g));
      return demo.page(members(g), q.has('page') ? num('page') : 1, request.path, { group: String(g.id) });
    }],
    ['POST', /^\/kqgroup-member-delete-bulk\/$/, (uid) => {
      const ids = Array.isArray(body().members) ? body().members.map(Number) : [];
      const targets = ids.map(membershipOf).map((m) => (m ? { g: group(m.groupId), user: m.userId } : {}));
      if (targets.length === 0 || targets.some((t) => !t.g || !t.g.members.includes(t.user))) {
        return json(400, { detail: '成员不存在' });
      }
      if (targets.some((t) => t.g.owner !== uid)) return json(403, { detail: '只有圈主可以移除成员' });
      if (targets.some((t) => t.user === uid)) return json(400, { detail: '圈主不能移除自己' });
      for (const t of targets) t.g.members = t.g.members.filter((id) => id !== t.user);
      return json(200, { deleted: targets.length });
    }],
    ['POST', /^\/kqgroup-member-invite\/$/, (uid) => {
      const b = body();
      const g = group(Number(b.group));
      if (!g || !g.members.includes(uid)) return json(403, { detail: '您不是该圈的成员' });
      const invited = Array.isArray(b.members) ? b.members.map(Number) : [];
      if (invited.length === 0 || invited.some((id) => !demo.users.has(id))) return json(400, { detail: '参数错误' });
      // The owner adds people at once; a member's invitation waits for consent.
      return json(201, invited.map((id) => {
        if (g.owner === uid && !g.members.includes(id)) g.members.push(id);
        return { group: g.id, member: id, inviter: uid, status: g.owner === uid ? 'active' : 'pending' };
      }));
    }],
    ['GET', /^\/kqfriend-mine\/$/, () => json(200, data.friends.map((id) => {
      const u = demo.users.get(id);
      const remark = Object.prototype.hasOwnProperty.call(data.friendRemarks, id) ? data.friendRemarks[id] : u.nickname;
      return { friend_to: { id, nickname: u.nickname, portrait_qc: u.portrait_qc }, remark_name: remark };
    }))],
    ['GET', /^\/kqactivity-query\/$/, (uid) => {
      const keyword = q.get('keyword') || '';
      const found = demo.feed(num('group'))
        .filter((a) => keyword !== '' && a.words.toLowerCase().includes(keyword.toLowerCase()))
        .map((a) => ({ ...demo.activity(a, uid), index_type: 'words', matched: markMatch(a.words, keyword) }));
      return demo.page(found, q.has('page') ? num('page') : 1, request.path,
        { group: q.get('group') || '', keyword, zep_version: q.get('zep_version') || '' });
    }],
  ];
}

module.exports = { extendDemoData, routes, markMatch };
