/*
 * Walks the client's windows as a user would, with mouse clicks and typed text, and checks each
 * result in the widgets or in what the platform recorded. The steps build on each other: LogIn()
 * finds the main window, OpenCircle() the circle's page, and PostWithImage() the id of the new
 * activity, which Comment() and OpenNotice() look for again. A failed check leaves only its own
 * step, so later steps first check the state they need. The window pointers are QPointers and turn
 * null when a window is destroyed, which is also how the steps see that a window has gone.
 */
#include "ScriptedUserRoad.h"

#include "ScreenPictures.h"
#include "SecretSearch.h"
#include "WidgetHelpers.h"
#include "activities/ActivityCommentForm.h"
#include "activities/ActivityCommentItemWidget.h"
#include "activities/ActivityControlForm.h"
#include "activities/ActivityImageUploadWorkManager.h"
#include "activities/ActivityItemWidget.h"
#include "activities/CommentInputWidget.h"
#include "activities/ContentSettingWidget.h"
#include "activities/PostActivityForm.h"
#include "app/FirstWindow.h"
#include "circles/FavoGroupItemWidget.h"
#include "circles/GroupContentForm.h"
#include "common/GuidanceFlags.h"
#include "common/SignalForwarder.h"
#include "login/LoginForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/MainFormStressForm.h"
#include "notices/MessageDetailForm.h"
#include "notices/MessageForm.h"
#include "notices/MessageItemWidget.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/list/ListForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using namespace vltest;

namespace {

// The upper bound of each wait, not a delay: the QTRY macros and QSignalSpy::wait() go on as soon
// as the condition holds or the signal comes.
constexpr int kWaitMs = 30000;
constexpr int kDemoUser = 1001;
constexpr int kOtherUser = 1002;  // 张伟, who comments on the post
constexpr int kStaffRoom = 301;   // 教研室, the demo user's own circle
// Compared with the words on the card after publishing, so the text has to come through the
// platform unchanged.
const QString kWords = QStringLiteral("今天的教研活动照片");
const QString kComment = QStringLiteral("记录得很完整");
const QString kNoticeText = QStringLiteral("照片拍得真好！");

// A photo as a camera writes one: a JPEG with a gradient and a mark.
QString WritePhoto()
{
    // The circle's centre (640, 480) is the middle of the 1280 x 960 image. The painter is ended
    // before saving, as it would otherwise still be active on the image. A failed save gives an
    // empty path, which PostWithImage() checks.
    QImage image(1280, 960, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(0x4A, 0x90, 0xD9));
    sky.setColorAt(1, QColor(0xF2, 0xC1, 0x6B));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(0xE9, 0x6A, 0x21));
    painter.drawEllipse(QPoint(640, 480), 180, 180);
    painter.end();
    const QString path = QDir::tempPath() + QStringLiteral("/教研活动.jpg");
    return image.save(path, "JPG", 90) ? path : QString();
}

// Chinese comes through the input method: each phrase arrives committed.
void TypeChinese(QTextEdit* editor, const QString& text)
{
    editor->setFocus();
    // sendEvent() delivers at once and does not take ownership, so the event can live on the stack
    // and the text has been handled when this returns.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(editor, &commit);
}

// Null while the circle has no row yet, so a QTRY macro can poll it until the list is filled. Rows
// of another type are passed over.
FavoGroupItemWidget* CircleRow(const ListForm* list, int group_id)
{
    for (ListFormItemWidget* item : list->item_widget_list_) {
        auto* row = qobject_cast<FavoGroupItemWidget*>(item);
        if (row && row->favo_.entity.id == group_id)
            return row;
    }
    return nullptr;
}

// The newest look at the top of the feed: null when the feed is empty, where first() must not be
// called, or when the first row is no activity card. Callers ask again instead of keeping the card
// while the feed may still change.
ActivityItemWidget* FirstCard(const GroupContentForm* page)
{
    const ListForm* feed = page->activity_list();
    return feed->item_widget_list_.isEmpty()
               ? nullptr
               : qobject_cast<ActivityItemWidget*>(feed->item_widget_list_.first());
}

// Takes a null card and a card whose comment form does not exist yet as "not shown", so it can be
// polled. The text must match in full.
bool ShowsComment(const ActivityItemWidget* card, const QString& text)
{
    if (!card || !card->comment_form())
        return false;
    for (const ActivityCommentItemWidget* row : card->comment_form()->comment_rows()) {
        if (row->comment().comment == text)
            return true;
    }
    return false;
}

// A comment of another member on the demo user's activity, as the chat
// server pushes it.
QJsonObject CommentEnvelope(int activity_id)
{
    const QJsonObject circle{
        {QStringLiteral("activityAuthor"), QJsonObject{{QStringLiteral("id"), kDemoUser}}},
        {QStringLiteral("groupId"), kStaffRoom},
        {QStringLiteral("activityId"), activity_id}};
    // The timestamp goes in as a double, the number type of JSON; milliseconds since 1970 are far
    // below 2^53, so no digit is lost.
    const QJsonObject comment{
        {QStringLiteral("mode"), QStringLiteral("FANDOM")},
        {QStringLiteral("commentId"), 880001},
        {QStringLiteral("commentAuthor"), QJsonObject{{QStringLiteral("id"), kOtherUser}}},
        {QStringLiteral("timestamp"), static_cast<double>(QDateTime::currentMSecsSinceEpoch())},
        {QStringLiteral("commentContent"),
         QJsonObject{
             {QStringLiteral("text"),
              QJsonObject{{QStringLiteral("text"), QJsonObject{{QStringLiteral("content"), kNoticeText}}}}}}},
        {QStringLiteral("fandomInfo"), circle}};
    // The receiver is the demo user, who is also the activity's author in `circle`; the comment's
    // author is the other user, so the client gets a comment by someone else on its own post.
    return {{QStringLiteral("type"), QStringLiteral("S2C")},
            {QStringLiteral("version"), QStringLiteral("0.7")},
            {QStringLiteral("pri"), QStringLiteral("HIGH")},
            {QStringLiteral("receiverId"), kDemoUser},
            {QStringLiteral("zepMsgContent"),
             QJsonArray{QJsonObject{{QStringLiteral("msgCommentList"), QJsonArray{comment}}}}}};
}

}  // namespace

void ScriptedUserRoad::initTestCase()
{
    // The client's log goes where the shipped client writes it: standard error.
    qInstallMessageHandler(nullptr);
    // The steps wait between the windows, where none may be open.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt Test runs none of the steps when initTestCase() fails, so without a platform the road
    // ends here.
    QVERIFY(platform_.Attach(qEnvironmentVariable("VL_ROAD_PLATFORM")));
    // The demo user has read the first-run tips, which would lie over the window.
    for (const QString& tip : guidance_flags::kTipNames)
        guidance_flags::Dismiss(kDemoUser, tip);
}

void ScriptedUserRoad::LogIn()
{
    ShowFirstWindow();
    // A QPointer, because the wait further down for `!login` relies on it turning null when the
    // login window is destroyed.
    QPointer<LoginForm> login = qobject_cast<LoginForm*>(WidgetAccessHelper::instance()->GetLoginForm());
    QVERIFY(login);
    // Both ways of logging in start from the QR code page, so the code has to be on screen first.
    QTRY_VERIFY_WITH_TIMEOUT(Child<QLabel>(login, "qrcode_logo_label_")->isVisible(), kWaitMs);
    if (qEnvironmentVariable("VL_ROAD_LOGIN") == QLatin1String("qrcode")) {
        // The user scans the code with the phone and confirms there.
        QTRY_VERIFY_WITH_TIMEOUT(!platform_.Requests(QStringLiteral("/kqqrcode-login-state/")).isEmpty(),
                                 kWaitMs);
        // The wait above makes sure that the client is already asking for the state of its code.
        // An answer without "confirmed" reads as 0 and fails here too.
        QVERIFY(platform_.Control(QStringLiteral("POST"), QStringLiteral("/demo/qr-confirm"), QJsonObject())
                    .toObject()
                    .value(QStringLiteral("confirmed"))
                    .toInt() > 0);
    } else {
        Click(login, "switch_button_");
        Type(Child<QLineEdit>(login, "account_line_edit_"), QStringLiteral("demo"));
        Type(Child<QLineEdit>(login, "password_line_edit_"), QStringLiteral("demo123456"));
        Click(login, "login_button_");
    }

    // The main window appears some time after the login is sent, so it is polled before the
    // pointer is kept.
    QTRY_VERIFY_WITH_TIMEOUT(WidgetAccessHelper::instance()->GetMainForm(), kWaitMs);
    main_form_ = qobject_cast<MainForm*>(WidgetAccessHelper::instance()->GetMainForm());
    QVERIFY(main_form_);
    QTRY_VERIFY_WITH_TIMEOUT(!login, kWaitMs);
    // Exactly one chat connection: OpenNotice() later pushes over it, and LogOut() expects it to
    // fall back to 0.
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(QStringLiteral("/chat")), 1, kWaitMs);
    // Xvfb runs no window manager to give the maximised window the screen.
    main_form_->setGeometry(main_form_->screen()->availableGeometry());
}

void ScriptedUserRoad::OpenCircle()
{
    QVERIFY(main_form_);
    MainFormContentWidget* content = main_form_->content_widget();
    auto* circles = content->findChild<ListForm*>(QStringLiteral("org_group_list_form_"));
    QVERIFY(circles);
    // The row is looked up again for the click, so no pointer is held over from the polling.
    QTRY_VERIFY_WITH_TIMEOUT(CircleRow(circles, kStaffRoom), kWaitMs);
    QTest::mouseClick(CircleRow(circles, kStaffRoom), Qt::LeftButton);
    circle_page_ = content->group_content_form();
    QVERIFY(circle_page_);
    // A visible page is not enough: its feed must have a first card, which the next line reads.
    QTRY_VERIFY_WITH_TIMEOUT(circle_page_->isVisible() && FirstCard(circle_page_), kWaitMs);
    QCOMPARE(FirstCard(circle_page_)->activity().group, kStaffRoom);
}

void ScriptedUserRoad::PostWithImage()
{
    QVERIFY(circle_page_);
    const QString photo = WritePhoto();
    QVERIFY(!photo.isEmpty());
    QTest::mouseClick(Child<QWidget>(circle_page_, "post_activity_button_"), Qt::LeftButton);
    auto* composer = main_form_->stress_form()->findChild<PostActivityForm*>();
    QVERIFY(composer);
    QTRY_VERIFY_WITH_TIMEOUT(composer->isVisible(), kWaitMs);
    TypeChinese(composer->editor()->text_edit(), kWords);
    // The answer must be set before the click, which is handled synchronously and asks for the
    // file right away.
    FileDialogHelper::SetNextResult(photo);
    QTest::mouseClick(composer->editor()->image_button(), Qt::LeftButton);
    QVERIFY(composer->image_grid());

    // Both spies must exist before the click on publish, or a signal sent early would be missed.
    QSignalSpy previews(SignalForwarder::instance(), &SignalForwarder::PostPreviewActivity);
    QSignalSpy uploaded(ActivityImageUploadWorkManager::instance(),
                        &ActivityImageUploadWorkManager::ActivityImageUploadWorkFinished);
    QTest::mouseClick(composer->publish_button(), Qt::LeftButton);
    QVERIFY(previews.wait(kWaitMs));
    posted_activity_id_ = previews.last().at(0).value<VLActivity>().id;
    QVERIFY(posted_activity_id_ != 0);
    // The upload may have ended while previews.wait() ran the event loop. wait() returns true only
    // for a further signal, so the count is looked at first.
    QVERIFY(uploaded.count() > 0 || uploaded.wait(kWaitMs));
    // The signal's second argument tells whether the upload succeeded; that it was sent only means
    // the work has ended.
    QCOMPARE(uploaded.last().at(1).toBool(), true);
    QTRY_VERIFY_WITH_TIMEOUT(!composer->isVisible(), kWaitMs);
    // The new post has to move to the top of the feed. Until then the first card is an older one
    // with another id, so the id is polled before the words are compared.
    QTRY_VERIFY_WITH_TIMEOUT(
        FirstCard(circle_page_) && FirstCard(circle_page_)->activity().id == posted_activity_id_, kWaitMs);
    QCOMPARE(FirstCard(circle_page_)->activity().words, kWords);
}

void ScriptedUserRoad::Comment()
{
    QVERIFY(circle_page_);
    ActivityItemWidget* card = FirstCard(circle_page_);
    // Guards against commenting on some other post when publishing failed or the feed has changed
    // since.
    QVERIFY(card && card->activity().id == posted_activity_id_);
    QTest::mouseClick(card->control_form()->comment_button(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(card->comment_form() && card->comment_form()->isVisible(), kWaitMs);
    CommentInputWidget* input = card->comment_form()->input_area();
    TypeChinese(input->editor(), kComment);
    // A click on a disabled button does nothing, so the button must have taken notice of the text
    // first.
    QTRY_VERIFY(input->send_button()->isEnabled());
    QTest::mouseClick(input->send_button(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(ShowsComment(card, kComment), kWaitMs);
    QVERIFY(input->editor()->toPlainText().isEmpty());
    QVERIFY(!SaveScreenshot(main_form_, QStringLiteral("endtoend"), QStringLiteral("road_post_and_comment"))
                 .isEmpty());
}

void ScriptedUserRoad::OpenNotice()
{
    QVERIFY(main_form_ && posted_activity_id_ != 0);
    // Another member comments on the post; the chat server tells the client.
    QVERIFY(platform_.PushMessage(QStringLiteral("/chat"), QStringLiteral("comproto.ZEPMSG"),
                                  CommentEnvelope(posted_activity_id_)));
    // The badge is the first visible sign that the pushed message has arrived and been counted;
    // the notice list is opened only after it.
    QTRY_VERIFY_WITH_TIMEOUT(Child<QLabel>(main_form_, "unread_badge_label_")->isVisible(), kWaitMs);

    Click(main_form_, "message_push_button_");
    auto* notices = main_form_->findChild<MessageForm*>();
    QVERIFY(notices);
    QTRY_VERIFY_WITH_TIMEOUT(notices->isVisible(), kWaitMs);
    ListForm* rows = notices->findChild<ListForm*>();
    QTRY_VERIFY_WITH_TIMEOUT(!rows->item_widget_list_.isEmpty(), kWaitMs);
    auto* row = qobject_cast<MessageItemWidget*>(rows->item_widget_list_.first());
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton);
    MessageDetailForm* detail = main_form_->content_widget()->message_detail_form();
    // The detail page has to open with the click itself, while its activity may load later and is
    // therefore polled: the widget can be null at first.
    QVERIFY(detail->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(detail->activity_item_widget() &&
                                 detail->activity_item_widget()->activity().id == posted_activity_id_,
                             kWaitMs);
    QVERIFY(!SaveScreenshot(main_form_, QStringLiteral("endtoend"), QStringLiteral("road_notice")).isEmpty());
    // Closed so that the list does not stay open while the next steps go on with the main window.
    notices->close();
}

// The session's secrets live in the secret store while they are in use; the
// test program looks again, at the stored values too, once the client ended.
void ScriptedUserRoad::NoFileHoldsASecretWhileLoggedIn()
{
    const QJsonObject issued =
        platform_.Control(QStringLiteral("GET"), QStringLiteral("/demo/issued")).toObject();
    // Without an issued session id the search would prove little, as it would pass by having
    // nothing of the session to look for.
    QVERIFY(!issued.value(QStringLiteral("session_ids")).toArray().isEmpty());
    // The session's cookies went to the store, which the settings remember.
    QSettings settings;
    for (const char* key : {"secret_store/userinfo/sessionid", "secret_store/userinfo/csrftoken"})
        QVERIFY2(settings.value(QLatin1String(key)).toBool(), key);
    const QStringList leaks = endtoend::FindSecretsInFiles(
        endtoend::ClientFolders(), QFileInfo(endtoend::ClientFolders().first()).path(),
        endtoend::RoadSecrets(issued));
    QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QStringLiteral("; "))));
}

void ScriptedUserRoad::LogOut()
{
    QVERIFY(main_form_);
    // The portrait opens the menu, its last row asks, "确定" confirms.
    QWidget* portrait = Child<QWidget>(main_form_, "user_widget_");
    // No real pointer moves over the portrait, so the enter event is sent by hand. It is handled
    // before sendEvent() returns, which is why the menu can be checked without waiting.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(portrait, &enter);
    QWidget* menu = Child<QWidget>(main_form_, "main_menu_");
    QVERIFY(menu && menu->isVisible());
    QPushButton* logout = ButtonWithText(menu, QStringLiteral("退出登录"));
    QVERIFY(logout);
    // Must come before the click: the confirmation is asked while the click is being handled, and
    // nobody is there to answer it.
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(logout, Qt::LeftButton);

    // The main window must be destroyed, not just hidden, for this pointer to turn null.
    QTRY_VERIFY_WITH_TIMEOUT(!main_form_, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginForm*>(WidgetAccessHelper::instance()->GetLoginForm()),
                             kWaitMs);
    // The platform must have seen one logout request, no repeats, and the chat connection must be
    // closed: leaving the window alone does not count as logging out.
    QTRY_COMPARE_WITH_TIMEOUT(platform_.Requests(QStringLiteral("/api-auth/logout/")).size(), 1, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(QStringLiteral("/chat")), 0, kWaitMs);
}
