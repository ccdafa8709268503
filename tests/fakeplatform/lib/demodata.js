'use strict';
// The demo data set: one account to log in with, two organisations, their
// followed circles, activities with text, images, a file and a PDF report,
// comments and likes. Times are relative to the server's start so the feed
// looks fresh; one activity is from an earlier year.
//
// Log in with account "demo" (or phone 13800138000, or demo@velora.test) and
// password "demo123456". Verification codes of registration and password
// reset are always "123456".

const DEMO_USER_ID = 1001;
const PASSWORD = 'demo123456';
const VERIFY_CODE = '123456';

const users = [
  { id: 1001, username: 'demo', nickname: '林晓', realname: '林晓', phone: '13800138000', email: 'demo@velora.test', colours: ['#216AE9', '#6FA8FF'] },
  { id: 1002, username: 'zhangwei', nickname: '张伟', realname: '张伟', phone: '13800138001', email: 'zhangwei@velora.test', colours: ['#F5A623', '#F8E71C'] },
  { id: 1003, username: 'wangfang', nickname: '王芳', realname: '王芳', phone: '13800138002', email: 'wangfang@velora.test', colours: ['#E94E77', '#FFB3C7'] },
  { id: 1004, username: 'liqiang', nickname: '李强', realname: '李强', phone: '13800138003', email: 'liqiang@velora.test', colours: ['#4BD962', '#B8F5C4'] },
  { id: 1005, username: 'chenjing', nickname: '陈静', realname: '陈静', phone: '13800138004', email: 'chenjing@velora.test', colours: ['#7B61FF', '#C9BDFF'] },
  { id: 1006, username: 'zhaomin', nickname: '赵敏', realname: '赵敏', phone: '13800138005', email: 'zhaomin@velora.test', colours: ['#00A3A3', '#9BE7E7'] },
];

const organizations = [
  { id: 201, name: '青禾教育研究院', name_abbr: '青禾研究院', name_abbr_en: 'qinghe', max_num: 500,
    create_at: '2021-03-15', expire_at: '2030-12-31', meeting_allow: '2030-12-31', main_group_id: 301,
    colours: ['#216AE9', '#4BD962'],
    // user id -> [membership id, role type, name, department, title]
    members: { 1001: [5001, 1, '林晓', '教研部', '主任'], 1002: [5002, 2, '张伟', '教研部', '数学教研员'],
      1003: [5003, 3, '王芳', '高一年级组', '语文教师'], 1004: [5004, 3, '李强', '信息中心', '工程师'],
      1005: [5005, 3, '陈静', '家校办公室', '专员'] } },
  { id: 202, name: '星河实验学校', name_abbr: '星河学校', name_abbr_en: 'xinghe', max_num: 300,
    create_at: '2019-09-01', expire_at: '2029-08-31', meeting_allow: '2029-08-31', main_group_id: 311,
    colours: ['#7B61FF', '#E94E77'],
    members: { 1001: [5101, 2, '林晓', '数学组', '教研组长'], 1005: [5102, 1, '陈静', '校长办公室', '校长'],
      1006: [5103, 3, '赵敏', '语文组', '教师'] } },
];

// organization: an organisation id, or 0 for a circle of no organisation.
const groups = [
  { id: 301, organization: 201, name: '教研室', description: '研究院教研工作的交流与资料共享', owner: 1001,
    members: [1001, 1002, 1003, 1004, 1005], colours: ['#216AE9', '#00A3A3'] },
  { id: 302, organization: 201, name: '高一年级组', description: '高一年级教学安排、听课与备课', owner: 1003,
    members: [1001, 1002, 1003], colours: ['#F5A623', '#E94E77'] },
  { id: 303, organization: 201, name: '家校沟通', description: '家长会通知与家校共育', owner: 1005,
    members: [1001, 1005, 1004], colours: ['#4BD962', '#216AE9'] },
  // A long name and no introduction, as users leave them.
  { id: 304, organization: 201, name: '课题研究：核心素养导向的单元教学设计', description: '', owner: 1002,
    members: [1001, 1002, 1004], colours: ['#7B61FF', '#00A3A3'] },
  { id: 311, organization: 202, name: '数学兴趣圈', description: '趣味数学题与竞赛辅导', owner: 1005,
    members: [1001, 1005, 1006], colours: ['#7B61FF', '#4BD962'] },
  { id: 312, organization: 202, name: '读书会', description: '每月共读一本书', owner: 1006,
    members: [1001, 1006], colours: ['#E94E77', '#F8E71C'] },
  { id: 321, organization: 0, name: '周末徒步', description: '城郊徒步路线与活动召集', owner: 1004,
    members: [1001, 1004, 1006], colours: ['#00A3A3', '#4BD962'] },
  { id: 322, organization: 0, name: '羽毛球俱乐部', description: '每周三晚七点，体育馆二号场地', owner: 1006,
    members: [1001, 1006], colours: ['#F5A623', '#4BD962'] },
];

// hours_ago: age at server start. media: images (count), file, report (PDF; status 0 for a
// pre-posted report, else it has ended).
const activities = [
  { id: 9001, group: 301, author: 1001, hours_ago: 1, likes: [1002, 1003],
    words: '本周五下午三点在三楼会议室开教研例会，请大家提前准备好本学期的课题进展。' },
  { id: 9002, group: 301, author: 1002, hours_ago: 5, images: 3, likes: [1001],
    words: '上周公开课的几张照片，同学们讨论得很热烈！' },
  { id: 9003, group: 301, author: 1004, hours_ago: 26, file: { name: '课程安排.txt', type: 'text/plain; charset=utf-8' },
    words: '新学期的课程安排表已上传，有问题随时联系我。' },
  { id: 9004, group: 301, author: 1001, hours_ago: 50, report: { name: '教研报告.pdf', pages: 3 },
    words: '学期教研总结报告，欢迎大家提意见。' },
  // Pre-posted (status 0): its pages are stored ahead, waiting to be started live.
  { id: 9009, group: 304, author: 1001, hours_ago: 2, report: { name: '期末复习计划.pdf', pages: 3, status: 0 },
    words: '期末复习计划，下周一早上八点开讲。' },
  { id: 9005, group: 301, author: 1003, hours_ago: 24 * 400, likes: [1001, 1002, 1004],
    words: '去年的教研成果汇编，留作参考。' },
  { id: 9006, group: 302, author: 1003, hours_ago: 3, images: 1,
    words: '期中考试语文试卷分析已完成，重点关注阅读理解部分。' },
  { id: 9007, group: 302, author: 1002, hours_ago: 30,
    words: '数学组下周二听课安排：高一(3)班，第二节。' },
  { id: 9008, group: 303, author: 1005, hours_ago: 8,
    words: '家长会定于下月初举行，具体时间另行通知。' },
  { id: 9011, group: 311, author: 1005, hours_ago: 2, images: 2, likes: [1001, 1006],
    words: '本周趣味题：一个数加上它的一半等于十五，这个数是多少？' },
  { id: 9012, group: 312, author: 1006, hours_ago: 12,
    words: '本月共读《平凡的世界》，周日晚上线上分享。' },
  { id: 9021, group: 321, author: 1004, hours_ago: 20, images: 1, likes: [1001],
    words: '周六早上八点，西山步道入口集合，全程约十二公里。' },
];

const comments = [
  { id: 7001, activity: 9001, author: 1002, target: 0, hours_ago: 0.5, comment: '收到，我会准时参加。' },
  { id: 7002, activity: 9001, author: 1003, target: 7001, hours_ago: 0.3, comment: '我也准备一下课题材料。' },
  { id: 7003, activity: 9002, author: 1001, target: 0, hours_ago: 4, comment: '照片拍得真好！' },
  { id: 7004, activity: 9004, author: 1002, target: 0, hours_ago: 40, comment: '报告写得很详细，第三页的数据很有说服力。' },
  { id: 7005, activity: 9011, author: 1006, target: 0, hours_ago: 1, comment: '答案是十！' },
  { id: 7006, activity: 9011, author: 1001, target: 7005, hours_ago: 0.8, comment: '正确 👍' },
];

const friends = [1002, 1004, 1006];

module.exports = { DEMO_USER_ID, PASSWORD, VERIFY_CODE, users, organizations, groups, activities, comments, friends };
