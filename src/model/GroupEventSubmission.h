#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QVector>

// The event object the owner posts from the event editor, and the checks it
// must pass first. The editor reads its widgets into a GroupEventDraft; the
// submission either names the first faulty input or carries the object.

// One registration identity row; the ids are the server's, -1 for a new row.
struct GroupEventDraftIdentity {
    int id = -1;
    QString name;
    QString price;           // the edit's text: prices travel as JSON strings
    QString discount_price;  // the early-bird price
};

// One extra-field or invoice-content row.
struct GroupEventDraftItem {
    int id = -1;
    QString text;
};

struct GroupEventDraft {
    QString name;
    QString description;
    QString name_abbr_en;
    bool abbr_accepted = false;  // the abbreviation passed the editor's checks
    QDateTime begin_at;          // local time, as the time edits hold it
    QDateTime end_at;
    bool is_charged = false;
    bool has_early_discount = false;
    QDateTime discount_before;
    QVector<GroupEventDraftIdentity> identities;
    QVector<GroupEventDraftItem> invoice_contents;
    QVector<GroupEventDraftItem> other_infos;
};

// The inputs a submission can stop at, in the order they are checked.
enum class GroupEventFault {
    kNone,
    kName,
    kAbbr,
    kTimes,  // the end lies before the begin
    kIdentityName,
    kIdentityPrice,
    kIdentityDiscountPrice,
    kInvoiceContent,
    kOtherInfo,
};

struct GroupEventSubmission {
    GroupEventFault fault = GroupEventFault::kNone;
    int row = -1;       // the faulty row of a row fault
    QJsonObject event;  // the body to post; empty unless fault is kNone
};

// Checks the draft in the editor's order and builds the body: texts trimmed,
// times in UTC, the fee keys only for an event with fees, "discount_before"
// and the early-bird prices only with early-bird prices. Equal begin and end
// times are accepted.
GroupEventSubmission BuildGroupEventSubmission(const GroupEventDraft& draft);

// An event time as the server takes it: the instant in UTC, written
// "yyyy-MM-ddThh:mm:ssZ". Local midnight of 2 June 2018 at UTC+8 is
// "2018-06-01T16:00:00Z".
QString FormatGroupEventTime(const QDateTime& time);
