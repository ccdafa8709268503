'use strict';
// Activities of every kind for the demo data set, in the circle 高一年级组
// (302): plain words (a short and a long text), images, documents, a voice
// clip, a video, a voice report, a running and an ended video meeting, a
// vote, a red packet, an inner link and three shared activities. They come
// with real media (PNG pictures, a PDF and a text file, and a voice clip, a
// video and its first frame made by ffmpeg when first asked for), likes, and
// comment lists of 0, 10, 11, 55 and 100 comments. Their pictures answer the
// storage service's "?imageView2/1/w/<W>/h/<H>" with the centred W x H cut
// that the service makes (by ffmpeg).
//
// It also holds the delete rule of activities: the author may delete an
// activity, and so may whoever has the role 1 (the owner) in its circle.
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const data = require('./demodata');
const { png, rgbPng, hexColour, pdf } = require('./media');

const HOUR = 3600 * 1000;
const CIRCLE = 302;
const VOICE_SECONDS = 6;
const VIDEO_SECONDS = 3;

const LONG_WORDS = [
  '本学期高一语文教学工作安排如下，请各位老师认真阅读并结合本班实际制定教学计划。',
  '一、阅读教学：每周安排一节整本书阅读指导课，本学期共读《红楼梦》前四十回，每两周提交一次读书笔记。',
  '二、写作教学：每月两次大作文、每周一次随笔，作文评改采用学生互评与教师面批相结合的方式。',
  '三、古诗文：必修上册要求背诵的篇目在期中前全部完成默写过关，未过关的同学安排课后辅导。',
  '四、考试安排：第九周进行期中考试，第十八周进行期末考试，命题组由各备课组长牵头组成。',
  '五、教研活动：每周二下午第七节为集体备课时间，请各位老师提前准备好下一周的教学设计。',
  '六、其他事项：公开课安排、听课记录与作业检查的具体要求另行通知，请大家及时关注圈内动态。',
].join('\n');

// kind: the platform's activity type; comments: how many; likes: user ids.
const FIXTURES = [
  { id: 9101, kind: 'default', author: 1002, hours_ago: 0.5, likes: [1001, 1003], comments: 11,
    words: '下周一起高一年级开始实行早读打卡，请各班主任提醒学生七点二十分前到教室。' },
  { id: 9102, kind: 'default', author: 1003, hours_ago: 1.5, comments: 0, words: LONG_WORDS },
  { id: 9103, kind: 'images', author: 1001, hours_ago: 2.5, images: 4, likes: [1002], comments: 10,
    words: '本周教研活动的现场照片，感谢各位老师的积极参与！' },
  { id: 9104, kind: 'images', author: 1002, hours_ago: 4, images: 9, comments: 55,
    words: '运动会精彩瞬间，九张照片记录高一（3）班的拼搏。' },
  { id: 9105, kind: 'file', author: 1003, hours_ago: 6, likes: [1001, 1002, 1003],
    words: '期中考试安排和推荐阅读书目已上传，请大家下载查看。',
    files: [
      { name: '期中考试安排.pdf', type: 'application/pdf' },
      { name: '高一年级第二学期语文阅读理解专项训练题及参考答案（含评分细则）.txt', type: 'text/plain; charset=utf-8' },
    ] },
  { id: 9106, kind: 'audio', author: 1002, hours_ago: 8, words: '听力材料的朗读示范，请同学们跟读。' },
  { id: 9107, kind: 'video', author: 1001, hours_ago: 10, comments: 100, likes: [1003],
    words: '实验课演示视频，课前请先看一遍。' },
  { id: 9108, kind: 'survey', author: 1003, hours_ago: 12, report: { name: '高一语文教研报告.pdf', pages: 3, status: 1 },
    words: '本周教研报告现在开始直播，欢迎大家进来听。' },
  { id: 9109, kind: 'meeting', author: 1002, hours_ago: 14, meeting: { name: '高一年级组周例会', live: true },
    words: '例会改为线上进行，点击卡片加入会议。' },
  { id: 9110, kind: 'meeting', author: 1003, hours_ago: 30,
    meeting: { name: '期中考试质量分析会（高一语文、数学、英语三科联合）', live: false }, words: '' },
  { id: 9111, kind: 'vote', author: 1002, hours_ago: 40, words: '春游目的地投票' },
  { id: 9112, kind: 'red_packet', author: 1003, hours_ago: 50, words: '期中辛苦了，发个红包！' },
  { id: 9113, kind: 'inner_link', author: 1002, hours_ago: 60, words: '推荐关注教研室' },
  { id: 9114, kind: 'share', author: 1003, hours_ago: 70, shares: 9103, words: '转发：教研活动照片' },
  { id: 9115, kind: 'share', author: 1001, hours_ago: 80, shares: 9108, words: '值得一听' },
  { id: 9116, kind: 'share', author: 1002, hours_ago: 90, shares: 9111, words: '大家都来投票' },
];

const COMMENT_TEXTS = [
  '收到，谢谢老师！', '已转发给班里的家长。', '这个安排很合理。', '请问具体从哪一天开始？',
  '我们班会提前准备。', '辛苦了！', '好的，我会按时参加。', '建议把时间再提前一点。',
  '照片拍得很好，孩子们很开心。', '下次活动我也报名参加。', '资料已下载，内容很实用。',
];

const PALETTE = ['#216AE9', '#F5A623', '#4BD962', '#E94E77', '#7B61FF', '#00A3A3'];

// A picture of a document's first page: a white sheet with a title bar and
// lines of text, as the storage service renders one.
function pagePicture(width, height) {
  const blue = hexColour('#216AE9');
  const grey = hexColour('#C9D2E3');
  return rgbPng(width, height, (x, y) => {
    const margin = width * 0.12;
    if (x < margin || x > width - margin) return [246, 248, 252];
    if (y > height * 0.12 && y < height * 0.2 && x < width * 0.7) return blue;
    const line = (y - height * 0.3) / (height * 0.07);
    if (line >= 0 && line < 8 && line % 1 < 0.35 && x < width - margin - (Math.floor(line) % 3) * width * 0.1) {
      return grey;
    }
    return [255, 255, 255];
  });
}

function ffmpeg(args) {
  execFileSync(process.env.VL_FFMPEG || 'ffmpeg', ['-y', '-loglevel', 'error', ...args],
    { stdio: ['ignore', 'ignore', 'pipe'], timeout: 60000 });
}

class DemoActivities {
  constructor(demo) {
    this.demo = demo;
    this.media = new Map();     // name -> {data, type}, made on first request
    this.pictures = new Map();  // name -> PNG bytes
    this.cuts = new Map();      // name and query -> PNG bytes
  }

  // Media of the records need the origin, known once the server listens.
  build() {
    const demo = this.demo;
    for (const f of FIXTURES) {
      const a = { id: f.id, group: CIRCLE, author: f.author, words: f.words, kind: f.kind,
        timestamp: demo.start - f.hours_ago * HOUR, images: [], files: [], fixture: f };
      for (let n = 0; n < (f.images || 0); n++) {
        const [w, h] = n % 3 === 1 ? [320, 480] : [480, 320];
        const name = `activity-${f.id}-${n + 1}.png`;
        a.images.push({ url: this.putPicture(name, png(w, h, PALETTE[(f.id + n) % PALETTE.length], PALETTE[(f.id + n + 3) % PALETTE.length])),
          sequence: n + 1 });
      }
      (f.files || []).forEach((file, n) => {
        const bytes = file.type === 'application/pdf'
          ? pdf([['Midterm examination schedule', 'Grade 10', 'Week 9']])
          : Buffer.from('第一部分 现代文阅读\n第二部分 古诗文阅读\n第三部分 参考答案与评分细则\n', 'utf8');
        a.files.push(demo.fileRecord(f.id * 10 + n + 1, file.name, bytes, file.type, n + 1));
      });
      if (f.report) {
        const pages = [];
        for (let p = 1; p <= f.report.pages; p++) pages.push([`Grade 10 teaching report - page ${p}`, `Page ${p}`]);
        const file = demo.fileRecord(f.id * 10 + 5, f.report.name, pdf(pages), 'application/pdf', 1);
        demo.ctx.images.put(`/files/demo/${f.report.name}/JPG/1`, pagePicture(320, 240), 'image/png');
        a.survey = { id: f.id, file };
      }
      demo.activities.push(a);
      demo.likes.set(a.id, new Map((f.likes || []).map((uid) => [uid, demo.nextId++])));
      this.addComments(a, f.comments || 0);
    }
  }

  addComments(a, count) {
    const members = [1001, 1002, 1003];
    for (let n = 0; n < count; n++) {
      const id = a.id * 1000 + n + 1;
      // Every fourth comment answers the one before it.
      const target = n % 4 === 3 ? id - 1 : 0;
      this.demo.comments.push({ id, activity: a.id, author: members[n % members.length], target,
        timestamp: a.timestamp + (n + 1) * 60 * 1000,
        comment: `${COMMENT_TEXTS[n % COMMENT_TEXTS.length]}（${n + 1}）` });
    }
  }

  // Keeps a picture of an activity; its address.
  putPicture(name, bytes) {
    this.pictures.set(name, bytes);
    return this.mediaUrl(`pictures/${encodeURIComponent(name)}`);
  }

  mediaUrl(name) {
    return `${this.demo.origin()}/media/${name}`;
  }

  // The record parts of the kinds the demo's own records do not carry.
  decorate(a, record, uid) {
    const f = a.fixture;
    switch (a.kind) {
      case 'audio':
        record.type = 'audio';
        record.audios = [{ id: f.id, size: 0, url: this.mediaUrl('voice.m4a'), checksum: '', time_len: VOICE_SECONDS,
          encoding: 'aac', extension: 'm4a' }];
        break;
      case 'video':
        record.type = 'video';
        record.video = { id: f.id, size: 0, url: this.mediaUrl('clip.mp4'), checksum: '', time_len: VIDEO_SECONDS,
          encoding: 'h264', extension: 'mp4' };
        break;
      case 'meeting':
        record.type = 'meeting';
        record.meeting = { id: String(f.id), name: f.meeting.name, create_time: record.timestamp, end_time: '' };
        break;
      case 'vote':
      case 'red_packet':
        record.type = a.kind;
        break;
      case 'inner_link':
        record.type = 'inner_link';
        record.inner_link = { type: 1, target: { id: 301, name: '教研室', portrait_qc: '' } };
        break;
      case 'share': {
        const shared = this.demo.activities.find((x) => x.id === f.shares);
        record.type = 'share';
        record.share = { activity: shared ? this.demo.activity(shared, uid) : {} };
        break;
      }
      default:
        break;
    }
    return record;
  }

  // The user's role in a circle as the platform reports it: 1 for the owner,
  // 3 for a member, 0 for others.
  static roleOf(uid, g) {
    if (!g) return 0;
    if (g.owner === uid) return 1;
    return g.members.includes(uid) ? 3 : 0;
  }

  deleteActivity(uid, id) {
    const demo = this.demo;
    const i = demo.activities.findIndex((a) => a.id === id);
    if (i < 0) return { status: 404, json: { detail: '未找到。' } };
    const a = demo.activities[i];
    const g = data.groups.find((x) => x.id === a.group);
    if (a.author !== uid && DemoActivities.roleOf(uid, g) !== 1) return { status: 403, json: { detail: '无权删除' } };
    demo.activities.splice(i, 1);
    demo.likes.delete(id);
    demo.comments = demo.comments.filter((c) => c.activity !== id);
    return { status: 204 };
  }

  fixtureOf(id) {
    const a = this.demo.activities.find((x) => x.id === id);
    return a && a.fixture ? a.fixture : null;
  }

  // The join information of the demo's meetings; null for other activities.
  meetingJoinInfo(activityId) {
    const f = this.fixtureOf(activityId);
    if (!f || f.kind !== 'meeting') return null;
    return f.meeting.live ? { code: 'success', result: `${this.demo.origin()}/meeting/room.html` }
      : { code: 'meeting_ended', result: '' };
  }

  // The status of the demo's reports; null for other reports.
  reportStatus(activityId) {
    const f = this.fixtureOf(activityId);
    return f && f.report ? { status: f.report.status } : null;
  }

  // GET /media/<name>: the voice clip, the video and, for the storage
  // service's "?vframe/jpg/offset/0", the video's first frame; GET
  // /media/pictures/<name>: the activities' pictures.
  serveMedia(request) {
    if (request.method !== 'GET' || !request.path.startsWith('/media/')) return null;
    let name = request.path.slice('/media/'.length);
    if (name.startsWith('pictures/')) return this.servePicture(name.slice('pictures/'.length), request.rawQuery);
    if (name === 'clip.mp4' && request.rawQuery.startsWith('vframe/jpg')) name = 'clip.jpg';
    const file = this.made(name);
    if (!file) return { status: 404, headers: { 'Content-Type': 'application/json' }, body: Buffer.from('{"error":"no such file"}') };
    return { status: 200, headers: { 'Content-Type': file.type }, body: file.data };
  }

  servePicture(name, query) {
    const original = this.pictures.get(name);
    if (!original) return { status: 404, headers: { 'Content-Type': 'application/json' }, body: Buffer.from('{"error":"no such file"}') };
    const view = /^imageView2\/1\/w\/(\d+)\/h\/(\d+)/.exec(query);
    let data = original;
    if (view) {
      const key = `${name}?${view[1]}x${view[2]}`;
      if (!this.cuts.has(key)) {
        try {
          this.cuts.set(key, execFileSync(process.env.VL_FFMPEG || 'ffmpeg', ['-loglevel', 'error', '-f', 'png_pipe', '-i',
            'pipe:0', '-vf', `scale=${view[1]}:${view[2]}:force_original_aspect_ratio=increase,crop=${view[1]}:${view[2]}`,
            '-f', 'image2pipe', '-c:v', 'png', 'pipe:1'], { input: original, timeout: 60000 }));
        } catch (e) {
          this.cuts.set(key, original);
        }
      }
      data = this.cuts.get(key);
    }
    return { status: 200, headers: { 'Content-Type': 'image/png' }, body: data };
  }

  made(name) {
    const kinds = { 'voice.m4a': 'audio/mp4', 'clip.mp4': 'video/mp4', 'clip.jpg': 'image/jpeg' };
    if (!kinds[name]) return null;
    if (!this.media.has(name)) {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'demo-media-'));
      try {
        const out = path.join(dir, name);
        if (name === 'voice.m4a') {
          ffmpeg(['-f', 'lavfi', '-i', `sine=frequency=523:duration=${VOICE_SECONDS}`, '-af', 'tremolo=f=3:d=0.6',
            '-c:a', 'aac', '-b:a', '64k', out]);
        } else {
          const video = path.join(dir, 'clip.mp4');
          ffmpeg(['-f', 'lavfi', '-i', `testsrc2=size=640x360:rate=25:duration=${VIDEO_SECONDS}`, '-f', 'lavfi', '-i',
            `sine=frequency=440:duration=${VIDEO_SECONDS}`, '-c:v', 'libx264', '-preset', 'veryfast', '-pix_fmt', 'yuv420p',
            '-c:a', 'aac', '-shortest', '-movflags', '+faststart', video]);
          ffmpeg(['-i', video, '-frames:v', '1', '-f', 'image2', '-c:v', 'mjpeg', '-q:v', '3', path.join(dir, 'clip.jpg')]);
          this.media.set('clip.mp4', { data: fs.readFileSync(video), type: kinds['clip.mp4'] });
          this.media.set('clip.jpg', { data: fs.readFileSync(path.join(dir, 'clip.jpg')), type: kinds['clip.jpg'] });
        }
        if (!this.media.has(name)) this.media.set(name, { data: fs.readFileSync(out), type: kinds[name] });
      } catch (e) {
        return null;
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    }
    return this.media.get(name);
  }
}

module.exports = { DemoActivities, CIRCLE, FIXTURES };
