'use strict';
// Pushes notice envelopes to every client of the local platform's "/chat"
// namespace through its control API, for the memory soak:
//   node push_notices.js CONTROL_PORT rate PER_SECOND [FIRST_SEQ]   (until killed)
//   node push_notices.js CONTROL_PORT burst COUNT [FIRST_SEQ]       (as fast as answered, then exits)
// Each envelope carries one notice for the demo user: alternately a comment
// and a like by another member on the user's activity 9001 in circle 301,
// with ids that never repeat. Prints the number pushed when it ends.
const http = require('http');

const USER = 1001;
const SENDERS = [1002, 1003, 1004, 1005];
const agent = new http.Agent({ keepAlive: true, maxSockets: 8 });

function envelope(seq) {
  const now = Date.now();
  const circle = { activityAuthor: { id: USER }, groupId: 301, activityId: 9001 };
  const author = { id: SENDERS[seq % SENDERS.length] };
  const block = seq % 2 === 0
    ? { msgCommentList: [{ mode: 'FANDOM', commentId: seq, commentAuthor: author, timestamp: now,
        commentContent: { text: { text: { content: `第 ${seq} 条评论：这节课的设计很有启发，谢谢分享！` } } },
        fandomInfo: circle }] }
    : { msgLikeList: [{ mode: 'FANDOM', likeId: seq, likeAuthor: author, timestamp: now, fandomInfo: circle }] };
  return { type: 'S2C', version: '0.7', pri: 'HIGH', whenCreated: now, whenSent: now, receiverId: USER,
    zepMsgContent: [block] };
}

function push(port, seq) {
  const body = JSON.stringify({ nsp: '/chat', type: 'comproto.ZEPMSG', message: envelope(seq) });
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path: '/events/push', method: 'POST', agent,
      headers: { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(body) } }, (reply) => {
      reply.resume();
      reply.on('end', () => (reply.statusCode === 200 ? resolve() : reject(new Error(`status ${reply.statusCode}`))));
    });
    request.on('error', reject);
    request.end(body);
  });
}

async function main() {
  const [port, mode, amount, first] = process.argv.slice(2);
  let seq = Number(first || 1);
  let pushed = 0;
  const done = () => { process.stdout.write(`${pushed}\n`); process.exit(0); };
  process.on('SIGTERM', done);
  if (mode === 'burst') {
    const end = seq + Number(amount);
    const workers = Array.from({ length: 8 }, async () => {
      while (seq < end) { await push(port, seq++); ++pushed; }
    });
    await Promise.all(workers);
    done();
  }
  // A steady rate: each push starts at its slot, whatever the last one took.
  const interval = 1000 / Number(amount);
  const start = Date.now();
  for (;;) {
    await push(port, seq++);
    ++pushed;
    const wait = start + pushed * interval - Date.now();
    if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
  }
}

main().catch((error) => { process.stderr.write(`${error.message}\n`); process.exit(1); });
