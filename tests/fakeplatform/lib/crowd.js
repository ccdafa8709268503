'use strict';
// Large demo data for benchmarks (control call POST /demo/crowd): many
// followed circles, each with a portrait of its own address, and a long feed
// in one circle, some of its activities with photographs.
const { png } = require('./media');

const HOUR = 3600 * 1000;
const FIRST_GROUP_ID = 100000;
const FIRST_ACTIVITY_ID = 200000;
const PALETTE = ['#216AE9', '#F5A623', '#4BD962', '#E94E77', '#7B61FF', '#00A3A3'];

// A few photographs at a phone camera's size, each served under many names
// (making one per activity would take the server seconds).
function photographs() {
  return PALETTE.map((colour, n) => png(1600, 1200, colour, PALETTE[(n + 3) % PALETTE.length]));
}

// Adds `circles` circles of `organization` that `user` follows, and
// `activities` activities at the top of the feed of circle `group`; every
// third activity carries one to three photographs. Answers what it added.
function crowd(demo, data, { circles = 0, activities = 0, group = 0, organization = 0, user = 0 }) {
  demo.build();
  const portrait = png(96, 96, '#216AE9', '#00A3A3');
  const addedGroups = data.groups.filter((g) => g.id >= FIRST_GROUP_ID).length;
  for (let n = 0; n < circles; n++) {
    const id = FIRST_GROUP_ID + addedGroups + n;
    const g = { id, organization, name: `批量圈${id - FIRST_GROUP_ID + 1}`, description: `第${id - FIRST_GROUP_ID + 1}个批量圈的简介`,
      owner: user, members: [user], colours: [PALETTE[n % PALETTE.length], '#FFFFFF'] };
    g.portrait_qc = demo.putFile(`crowd-group-${id}.png`, portrait, 'image/png');
    g.background_qc = g.portrait_qc;
    g.show_images_qc = [];
    data.groups.push(g);
  }
  const pictures = activities > 0 ? photographs() : [];
  const addedActivities = demo.activities.filter((a) => a.id >= FIRST_ACTIVITY_ID).length;
  const newest = Math.max(demo.start, ...demo.activities.map((a) => a.timestamp));
  for (let n = 0; n < activities; n++) {
    const id = FIRST_ACTIVITY_ID + addedActivities + n;
    const images = [];
    for (let i = 0; n % 3 === 0 && i < 1 + (n / 3) % 3; i++) {
      images.push({ url: demo.kinds.putPicture(`crowd-${id}-${i + 1}.png`, pictures[(n + i) % pictures.length]),
        sequence: i + 1 });
    }
    demo.activities.push({ id, group, author: user, timestamp: newest + (activities - n) * HOUR / 60,
      words: `批量动态${id - FIRST_ACTIVITY_ID + 1}：本周的教研安排与课堂记录，欢迎大家补充。`, images, files: [] });
    demo.likes.set(id, new Map());
  }
  return { circles: data.groups.length, activities: demo.activities.length };
}

module.exports = { crowd };
