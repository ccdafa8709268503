#include "CirclesTestSupport.h"

#include "ClientPlatform.h"
#include "MainWindowTestSupport.h"
#include "TestEnvironment.h"
#include "activities/ActivityItemWidget.h"
#include "circles/GroupContentForm.h"
#include "common/constants/AppConstants.h"
#include "network/NetworkManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MenuForm.h"
#include "widgets/list/ListForm.h"
#include "widgets/list/ListFormCustomWidget.h"

#include <QDir>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace circlestest {

namespace {

// Stands in for the activity card in tests of the feed's paging.
class StandInCard : public ListFormCustomWidget {
public:
    // The fixed height makes the feed's length predictable: ten cards of 200 take up 2000 pixels
    // of rows, however long their texts are.
    StandInCard(const VLActivity& activity, int height, QWidget* parent) : ListFormCustomWidget(parent)
    {
        setObjectName(QStringLiteral("stand_in_card_"));
        setFixedHeight(height);
        // The selector names this card only, so background and border aren't passed on to the
        // labels. The 8 pixel border is part of the fixed height.
        setStyleSheet(
            QStringLiteral("#stand_in_card_{background: #FFFFFF;border-bottom: 8px solid #F5F5F5;}"));
        auto* author =
            new QLabel(activity.author.alias.isEmpty() ? activity.author.name : activity.author.alias);
        author->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                              QStringLiteral(";font-size: 16px;color: #216AE9;background: transparent;"));
        auto* words = new QLabel(activity.words);
        // Keeps the label from treating a post that contains tags as rich text.
        words->setTextFormat(Qt::PlainText);
        words->setWordWrap(true);
        words->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                             QStringLiteral(";font-size: 16px;color: #333333;background: transparent;"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(48, 24, 48, 32);
        layout->setSpacing(12);
        layout->addWidget(author);
        layout->addWidget(words);
        layout->addStretch();
    }
};

// Stands in for the post failure banner.
QWidget* NewStandInBanner(QWidget* parent, std::function<void()> retry, std::function<void()> close)
{
    auto* banner = new QWidget(parent);
    banner->setObjectName(QStringLiteral("stand_in_banner_"));
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setStyleSheet(QStringLiteral("#stand_in_banner_{background: #F3223C;}"));
    auto* retry_button = new QPushButton(QStringLiteral("重新发送"), banner);
    retry_button->setObjectName(QStringLiteral("retry_button_"));
    auto* close_button = new QPushButton(banner);
    close_button->setObjectName(QStringLiteral("close_button_"));
    // With the banner as context object, both connections end when the banner is destroyed, so the
    // callbacks can't run after it.
    QObject::connect(retry_button, &QPushButton::clicked, banner, retry);
    QObject::connect(close_button, &QPushButton::clicked, banner, close);
    auto* layout = new QHBoxLayout(banner);
    layout->addStretch();
    layout->addWidget(retry_button);
    layout->addWidget(close_button);
    return banner;
}

// Turns an asynchronous reply into its bytes by running the event loop for up to 20 seconds. A
// null reply or a network error gives an empty array, which the callers parse into an empty list
// or object.
QByteArray Finish(QNetworkReply* reply)
{
    if (!reply) {
        return QByteArray();
    }
    // A reply that is already finished won't emit the signal again, and waiting for it would use
    // up the full 20 seconds.
    if (!reply->isFinished()) {
        QSignalSpy(reply, &QNetworkReply::finished).wait(20000);
    }
    // Deletion is only scheduled here and happens back in the event loop, so the reply can still
    // be read on the next line.
    reply->deleteLater();
    return reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
}

}  // namespace

// Can be called by several test classes in one process: the client services start once, while each
// call starts a new platform and logs in again. The caller owns the platform, and dropping it ends
// it.
std::unique_ptr<vltest::FakePlatform> StartDemo()
{
    static bool services = false;
    if (!services) {
        services = true;
        mwtest::StartClientServices();
        // The image loader keeps its cache under the working directory.
        const QString work = vltest::SandboxEnvironment::Current()->Root() + QStringLiteral("/circles-work");
        QDir().mkpath(work);
        // Changes the directory for the whole process, so relative paths used later resolve inside
        // the sandbox.
        QDir::setCurrent(work);
        QLoggingCategory::setFilterRules(QStringLiteral("vl.store.debug=false"));
    }
    std::unique_ptr<vltest::FakePlatform> platform = vltest::StartDemoClientPlatform();
    if (!platform || !mwtest::LogInDemoUser()) {
        qWarning("the demo platform did not start or the demo user did not log in");
        return nullptr;
    }
    return platform;
}

// Asks the platform anew on each call and blocks meanwhile. If the request fails the result is
// empty, the same as for a user who follows nothing.
QVector<VLFavo> DemoFavos()
{
    QVector<VLFavo> favos;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(Finish(NetworkManager::instance()->GetMyFavoList())).array()) {
        favos.append(VLFavo(value.toObject()));
    }
    return favos;
}

// Fetches the whole list for each lookup. The id is the circle's, not the favo's; an unknown one
// gives a default-made VLFavo.
VLFavo DemoFavo(int group_id)
{
    for (const VLFavo& favo : DemoFavos()) {
        if (favo.entity.id == group_id) {
            return favo;
        }
    }
    return VLFavo();
}

VLFavoGroupDetail DemoDetail(int group_id)
{
    return VLFavoGroupDetail(
        QJsonDocument::fromJson(Finish(NetworkManager::instance()->GetGroupDetailInfo(group_id))).object());
}

// The factories keep the bare record pointer, so the record must outlive the page that uses them.
// Ids are added in the order the cards are made, and a card made twice is listed twice.
FeedWidgets StandInFeedWidgets(StandIns* record, int card_height)
{
    FeedWidgets widgets;
    widgets.new_activity_card = [record, card_height](const VLActivity& activity, int, bool,
                                                      QWidget* parent) {
        record->shown_activity_ids.append(activity.id);
        return new StandInCard(activity, card_height, parent);
    };
    widgets.new_failure_banner = NewStandInBanner;
    return widgets;
}

// The page must have its quit_group_button_. Null means that the button has no menu, that the menu
// is of another type, or that it holds no button.
QPushButton* UnfollowEntry(GroupContentForm* page)
{
    auto* menu =
        qobject_cast<MenuForm*>(page->findChild<QPushButton*>(QStringLiteral("quit_group_button_"))->menu());
    return menu ? menu->findChild<QPushButton*>() : nullptr;
}

ActivityItemWidget* FeedCard(GroupContentForm* page, int activity_id)
{
    for (ListFormItemWidget* row : page->activity_list()->item_widget_list_) {
        auto* card = qobject_cast<ActivityItemWidget*>(row);
        if (card && card->activity().id == activity_id) {
            return card;
        }
    }
    return nullptr;
}

bool LoadWholeFeed(GroupContentForm* page)
{
    QScrollBar* bar = page->activity_list()->verticalScrollBar();
    return QTest::qWaitFor(
        [&]() {
            // Each new page of rows raises the maximum, so the bar is sent to the bottom again on
            // every poll to bring on the next page. The feed counts as whole only when no page is
            // left and no request is under way; after 20 seconds the result is false.
            bar->setValue(bar->maximum());
            return page->paging().no_more_pages() && !page->paging().request_in_flight();
        },
        20000);
}

QString ScreenshotFolder()
{
    return vltest::BinaryDir() + QStringLiteral("/screenshots/circles");
}

// Returns the path of the saved picture, or an empty string if the folder can't be made or the
// file can't be written. An existing picture of the same name is replaced.
QString SaveScreenshot(QWidget* widget, const QString& name)
{
    if (!QDir().mkpath(ScreenshotFolder())) {
        return QString();
    }
    const QString path = ScreenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget->grab().save(path) ? path : QString();
}

}  // namespace circlestest
