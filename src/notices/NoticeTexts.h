#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Texts of the notice list and its rows.
const QString kTextNoticeComment = QString::fromUtf8("评论：");
const QString kTextNoticeLike = QString::fromUtf8("赞了：");
const QString kTextNoticeMention = QString::fromUtf8("提到了你：");
const QString kTextNoticeReward = QString::fromUtf8("赞赏了你：");
const QString kTextNoticeFrom = QString::fromUtf8("来自于");
const QString kTextNoticeActivityDeleted = QString::fromUtf8("#[该条动态已被删除]");
const QString kTextNoticeLoadFailed = QString::fromUtf8("加载失败，请重新尝试");
const QString kTextNoMoreNotices = QString::fromUtf8("没有更多了");
// The local store's file could not be read: the list holds this run's notices.
const QString kTextEarlierNoticesUnreadable = QString::fromUtf8("本地消息记录无法读取，之前的消息无法查看");

// The media tag after an activity's words, by the activity's type; empty for
// plain words and unknown types.
QString NoticeMediaTag(int activity_type);

// When a notice was sent, in local time: "MM月dd日 hh:mm" in the current year,
// "yyyy年MM月dd日 hh:mm" before or after it.
QString NoticeTimeText(const QDateTime& send_date, const QDate& today);
