#!/usr/bin/env node
'use strict';
// The JavaScript side of the chat benchmark: the official socket.io-client
// receives the stream on "/chat" and does what our client does with each
// envelope: parse it, answer it with its acknowledgement, then build the
// per-circle counts and the notices. One process serves the whole run, as
// ours does, told what to do by lines on its stdin:
//   connect       joins "/chat"; prints {"connected":true}
//   expect COUNT FIRST_ID  the next COUNT envelopes are one stream, with ids
//                 from FIRST_ID on; prints {"arrivals":[[seq,"ns"],...]} after
//                 the last (monotonic clock)
//   disconnect    leaves; prints {"disconnected":true}
// It ends with its stdin, so that the last acknowledgements are not cut off.
//   node js_client.js ORIGIN CA_FILE
const fs = require('fs');
const path = require('path');
const { createRequire } = require('module');

const fakeplatform = path.resolve(__dirname, '..', '..', 'tests', 'fakeplatform');
const requireFromPlatform = createRequire(path.join(fakeplatform, 'package.json'));
const { io } = requireFromPlatform('socket.io-client');
const { protoType } = require(path.join(fakeplatform, 'lib', 'proto'));
const { USER, number } = require('./envelopes');

const [origin, caFile] = process.argv.slice(2);
const ca = fs.readFileSync(caFile);
const ZEPMSG = protoType('comproto.ZEPMSG');
const ACTIVITY = 210;
const COMMENT = 220;
const LIKE = 230;

let socket = null;
let count = 0;
let firstId = 0;
let arrivals = [];

function onEnvelope(bytes) {
  const received = ZEPMSG.decode(bytes);
  const now = Date.now();
  const reply = {
    type: 'C2S',
    version: received.version,
    pri: received.pri,
    whenCreated: now,
    whenSent: now,
    receiverId: received.receiverId,
    zepMsgContent: [],
  };
  const counts = [];
  const notices = [];
  for (const block of received.zepMsgContent) {
    const ack = { whenCreated: now, msgContentList: [] };
    for (const a of block.msgActivityList) {
      if (!a.fandomInfo) continue;
      const f = a.fandomInfo;
      if (number(f.activityAuthor && f.activityAuthor.id) !== USER) counts.push([number(f.groupId), 1]);
      ack.msgContentList.push({ type: ACTIVITY, mode: a.mode, activity: { activityId: f.activityId } });
      if (a.referred) {
        notices.push({ type: 2, id: number(f.activityId), activity: number(f.activityId), group: number(f.groupId),
          from: number(f.activityAuthor && f.activityAuthor.id), text: '', date: new Date(number(a.timestamp)) });
      }
    }
    for (const c of block.msgCommentList) {
      if (!c.fandomInfo) continue;
      const f = c.fandomInfo;
      const text = c.commentContent && c.commentContent.text && c.commentContent.text.text
        ? c.commentContent.text.text.content : '';
      notices.push({ type: 0, id: number(c.commentId), activity: number(f.activityId), group: number(f.groupId),
        from: number(c.commentAuthor && c.commentAuthor.id), text, date: new Date(number(c.timestamp)) });
      ack.msgContentList.push({ type: COMMENT, mode: c.mode,
        comment: { activityId: f.activityId, commentId: c.commentId } });
    }
    for (const l of block.msgLikeList) {
      if (!l.fandomInfo) continue;
      const f = l.fandomInfo;
      notices.push({ type: 1, id: number(l.likeId), activity: number(f.activityId), group: number(f.groupId),
        from: number(l.likeAuthor && l.likeAuthor.id), text: '', date: new Date(number(l.timestamp)) });
      ack.msgContentList.push({ type: LIKE, mode: l.mode, like: { activityId: f.activityId, likeId: l.likeId } });
    }
    reply.zepMsgContent.push({ msgSysAckList: [ack] });
  }
  socket.emit('kqComProto', Buffer.from(ZEPMSG.encode(ZEPMSG.fromObject(reply)).finish()));
  if (counts.length === 0 || notices.length === 0) return;
  arrivals.push([notices[0].activity - firstId, process.hrtime.bigint().toString()]);
  if (arrivals.length === count) console.log(JSON.stringify({ arrivals }));
}

function connect() {
  socket = io(`${origin}/chat`, {
    path: '/socket.io/',
    transports: ['websocket'],
    ca,
    reconnection: false,
    forceNew: true,
  });
  socket.on('connect', () => console.log(JSON.stringify({ connected: true })));
  socket.on('kqComProto', onEnvelope);
  socket.on('connect_error', (e) => {
    console.error(`js_client: ${e.message}`);
    process.exit(1);
  });
}

function disconnect() {
  socket.on('disconnect', () => console.log(JSON.stringify({ disconnected: true })));
  socket.close();
}

let pending = '';
process.stdin.on('data', (chunk) => {
  pending += chunk.toString('utf8');
  let end;
  while ((end = pending.indexOf('\n')) >= 0) {
    const [command, ...argumentsOf] = pending.slice(0, end).trim().split(' ');
    pending = pending.slice(end + 1);
    if (command === 'connect') {
      connect();
    } else if (command === 'expect') {
      count = Number(argumentsOf[0]);
      firstId = Number(argumentsOf[1]);
      arrivals = [];
    } else if (command === 'disconnect') {
      disconnect();
    }
  }
});
process.stdin.on('end', () => {
  if (socket) socket.close();
  process.exit(0);
});
