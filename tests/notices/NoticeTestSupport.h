#pragma once

#include "ChatMailbox.h"
#include "FakePlatform.h"
#include "model/VLNoticeMessage.h"

#include <QJsonObject>
#include <QString>

class QWidget;

namespace noticetest {

// Start-up's configuration (identity, meta types, style sheet), the store on
// its thread, and one local platform (with the demo data set and a chat
// mailbox) for the whole program, trusted by the client. Null when the
// platform did not start.
vltest::FakePlatform* Prepare();

// The platform's chat mailbox, which sends its envelopes to the real-time
// client's "/chat" connection.
vltest::ChatMailbox* Mailbox();

// The logged-in user as start-up saves it from the organisation list.
void SetCurrentUser(int user_id, const QString& nickname = QString());

// The three answers a row asks for: the sender's profile, the activity and
// the circle (set replies, so no session is needed).
void SetSenderReply(int user_id, const QString& nickname, const QString& portrait_url);
void SetActivityReply(int activity_id, const QJsonObject& activity, int status = 200);
void SetCircleReply(int group_id, const QString& name, int status = 200);

// The URL under which the image host serves a square portrait of that colour.
QString PutPortrait(const QString& name, const QColor& color);

// Logs into the demo data set along the platform's login road (CSRF cookie,
// account login, organisation list), as the demo user.
bool LogIntoDemo();

// Waits until every request the widget's rows sent has been answered and
// handled (rows own their replies until then).
bool WaitForReplies(QWidget* widget);

// Saves a picture of the widget as <build tree>/screenshots/notices/<name>.png.
QString SaveScreenshot(QWidget* widget, const QString& name);

}  // namespace noticetest
