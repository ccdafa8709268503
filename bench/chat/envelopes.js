'use strict';
// The envelopes of the chat benchmark and what both clients read from them.
// Envelope `seq` of a stream carries one circle activity that mentions the
// user, one comment on it and one like of it, by other users: the activity's
// id is firstId + seq; the comment and the like have ids of their own kinds'
// (COMMENT_IDS and LIKE_IDS on), as the server's records do.
// Every stream of a run has ids of its own (from FIRST_ID on), as a server's
// new items have: the client passes over items it has handled already.
const FIRST_ID = 1000000;
const USER = 4711;
const COMMENT_IDS = 50000000;
const LIKE_IDS = 70000000;

function circle(author, activityId) {
  return { activityAuthor: { id: author, nickname: '作者' }, groupId: 7, groupName: '圈子', activityId };
}

function envelopeObject(seq, nowMs, firstId) {
  const id = firstId + seq;
  return {
    type: 'S2C',
    version: '0.1',
    pri: 'HIGH',
    whenCreated: nowMs,
    whenSent: nowMs,
    receiverId: USER,
    zepMsgContent: [{
      msgActivityList: [{ mode: 'FANDOM', referred: true, timestamp: nowMs, fandomInfo: circle(5, id) }],
      msgCommentList: [{
        mode: 'FANDOM',
        commentId: COMMENT_IDS + id,
        commentAuthor: { id: 6, nickname: '评论者' },
        timestamp: nowMs,
        commentContent: { text: { text: { content: '这条评论说得很好，谢谢分享！' } } },
        fandomInfo: circle(5, id),
      }],
      msgLikeList: [{ mode: 'FANDOM', likeId: LIKE_IDS + id, likeAuthor: { id: 8 }, timestamp: nowMs, fandomInfo: circle(5, id) }],
    }],
  };
}

function number(value) {
  return value !== null && typeof value === 'object' ? value.toNumber() : Number(value || 0);
}

// The sequence number an acknowledgement answers in the stream of
// `firstId`; -1 for anything else.
function acknowledgedSeq(message, firstId) {
  const block = (message.zepMsgContent || [])[0];
  const ack = block && (block.msgSysAckList || [])[0];
  const item = ack && (ack.msgContentList || [])[0];
  if (!item || !item.activity) return -1;
  return number(item.activity.activityId) - firstId;
}

module.exports = { FIRST_ID, USER, envelopeObject, acknowledgedSeq, number };
