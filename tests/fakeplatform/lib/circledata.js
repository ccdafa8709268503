'use strict';
// Demo data of the circle pages, added to demodata.js by circles.js: a feed
// of more than one page in 教研室, a circle of 青禾教育研究院 and a circle of no
// organisation that the demo user owns (so the owner's member management and
// invitations show), and the remark names the demo user gave friends.

// 教研室 (301) gets twelve more activities: seventeen in all, two pages.
const feedTopics = [
  ['高二数学组期中复习资料已整理完毕，需要的老师可以找我拷贝。', 1002],
  ['下周三第三节课有一节物理公开课，欢迎大家来听课并提出建议。', 1004],
  ['教研室本月读书分享：《给教师的建议》第三章，周四下午讨论。', 1003],
  ['请各位老师在周五前提交本学期的教学反思，每人不少于一千字。', 1001],
  ['新学期的教研课题申报已开始，截止日期为本月二十号。', 1005],
  ['分享一个课堂互动小技巧：用随机点名器活跃气氛，学生参与度明显提高。', 1002],
  ['信息中心提醒：多媒体教室的投影仪已更换，使用前请先预约。', 1004],
  ['上周教研例会的会议纪要已整理，有补充请在评论里留言。', 1001],
  ['语文组推荐阅读书目更新了，欢迎其他学科老师参考。', 1003],
  ['家长开放日的听课安排表出来了，请相关老师确认自己的课程。', 1005],
  ['AB卷命题规范：两套试卷难度系数相差不超过0.05。', 1002],
  ['期末考试监考安排初稿，如有冲突请尽快调换。', 1001],
];

const activities = feedTopics.map(([words, author], i) => ({
  id: 9031 + i, group: 301, author, hours_ago: 60 + i * 9, words,
  likes: i % 3 === 0 ? [1001] : [],
}));

const groups = [
  { id: 305, organization: 201, name: '青年教师成长营', description: '新教师的听课、磨课与成长记录', owner: 1001,
    members: [1001, 1002, 1003, 1005], colours: ['#00A3A3', '#F5A623'] },
  { id: 323, organization: 0, name: '摄影爱好者', description: '周末外拍与后期交流', owner: 1001,
    members: [1001, 1002], colours: ['#E94E77', '#7B61FF'] },
];

activities.push(
  { id: 9051, group: 305, author: 1002, hours_ago: 6, words: '第一次磨课的感受：准备再充分，课堂上也会有意外。' },
  { id: 9052, group: 323, author: 1001, hours_ago: 15, images: 1, words: '上周末在湿地公园拍的晚霞。' },
);

// The names the demo user gave friends (user id -> remark name).
const friendRemarks = { 1002: '张伟老师', 1004: '', 1006: '赵敏老师' };

module.exports = { activities, groups, friendRemarks };
