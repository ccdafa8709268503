/*
 * Opens each of the four forms of the content area in a real MainForm and compares its geometry
 * with a rectangle worked out from the widths of the circle list and the right column. A data row
 * carries a function that asks for one form and returns the widget it finds. The single test body
 * then checks that the form is made on demand, where it lies first and where it lies after a
 * resize, in that order. The fake platform is shared by all rows, and init() resets it and sets
 * the list replies again before each one.
 */
#include "MiddleColumnFormsTest.h"

#include "ClientPlatform.h"
#include "MainWindowTestSupport.h"
#include "circles/CreateGroupForm.h"
#include "circles/GroupContentForm.h"
#include "circles/SearchGroupResultListForm.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormContentWidget.h"
#include "organization/CheckOrgInfoForm.h"
#include "organization/ImportMemberForm.h"
#include "organization/OrganizationViewForm.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"

#include <QJsonArray>
#include <QTest>

#include <functional>

namespace {

// Shows one of the forms as the hub's request or its header button does;
// the form shown.
using ShowForm = std::function<QWidget*(MainFormContentWidget*)>;

}  // namespace

// addColumn and QFETCH pass the function through QVariant, which needs the type known to Qt's
// meta-type system. The macro specialises a Qt template, so it has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(ShowForm)

void MiddleColumnFormsTest::initTestCase()
{
    mwtest::StartClientServices();
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
}

void MiddleColumnFormsTest::init()
{
    MessageBoxForm::ResetSeam();
    // Reset comes before SetListReplies(), so that whatever it clears cannot include the replies
    // set below.
    platform_->Reset();
    // The circle lists come from the replies below, not from an earlier class's cache.
    mwtest::ClearListCache();
    mwtest::SaveSession(mwtest::Memberships({7}));
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7}),
                           QJsonArray{mwtest::Favo(101, 71, 7), mwtest::Favo(102, 72, 7)});
}

void MiddleColumnFormsTest::PlacedBesideTheRightColumn_data()
{
    QTest::addColumn<ShowForm>("show");
    QTest::newRow("circle creation") << ShowForm([](MainFormContentWidget* content) -> QWidget* {
        content->OnCreateGroupClicked(true, GetCurrentUserInfo().organization);
        return content->findChild<CreateGroupForm*>();
    });
    QTest::newRow("organisation editor") << ShowForm([](MainFormContentWidget* content) -> QWidget* {
        // The form is looked up straight after the emit, so the slot has to run within it. A form
        // made later would come back as null and stop the test at its visibility check.
        emit SignalForwarder::instance()->ShowCheckOrgInfoForm(GetCurrentUserInfo().organization);
        return content->findChild<CheckOrgInfoForm*>();
    });
    QTest::newRow("member import") << ShowForm([](MainFormContentWidget* content) -> QWidget* {
        emit SignalForwarder::instance()->ShowImportMemberForm(GetCurrentUserInfo().organization);
        return content->findChild<ImportMemberForm*>();
    });
    QTest::newRow("circle search results") << ShowForm([](MainFormContentWidget* content) -> QWidget* {
        emit SignalForwarder::instance()->ShowGroupSearchResultListForm({}, QStringLiteral("圈"));
        return content->findChild<SearchGroupResultListForm*>();
    });
}

void MiddleColumnFormsTest::PlacedBesideTheRightColumn()
{
    QFETCH(ShowForm, show);
    MainForm window;
    WidgetAccessHelper::instance()->SetMainForm(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MainFormContentWidget* content = window.content_widget();
    // The first circle is on screen: loading it hides these forms.
    QVERIFY(mwtest::WaitForCirclePage(&window, 71));
    QWidget* circle_list = content->findChild<QWidget*>(QStringLiteral("group_list_widget_"));
    // Right of the circle list and its separator, leaving the circle page's right column.
    const auto expected = [&]() {
        // With a list 200 wide, a right column of 300 and a content area of 1000, x is 202 and the
        // width 1000 - 202 - 300 - 2 = 496. Sizes are read at each call, so the same lambda serves
        // after the resize.
        const int x = circle_list->width() + 2;
        return QRect(x, 0, content->width() - x - GroupContentForm::kPanelWidth - 2, content->height());
    };
    // None of them, nor the organisation page, is made before it is first shown.
    const auto made = [content]() {
        return content->findChildren<CreateGroupForm*>().size() +
               content->findChildren<CheckOrgInfoForm*>().size() +
               content->findChildren<ImportMemberForm*>().size() +
               content->findChildren<SearchGroupResultListForm*>().size() +
               content->findChildren<OrganizationViewForm*>().size();
    };
    QCOMPARE(made(), 0);
    QWidget* form = show(content);
    QVERIFY(form && form->isVisible());
    // Exactly one: showing a form must not make any of the other four as a side effect.
    QCOMPARE(made(), 1);
    QCOMPARE(form->geometry(), expected());
    // replace() below changes this string in place, so the row "member import" is saved as
    // first_size_member_import.
    QString name = QStringLiteral("first_size_") + QString::fromLatin1(QTest::currentDataTag());
    QVERIFY(!mwtest::SaveScreenshot(&window, name.replace(QLatin1Char(' '), QLatin1Char('_'))).isEmpty());

    // The same rule at any size.
    window.resize(window.width() + 200, window.height() + 100);
    // The content area is 4 pixels narrower than the window. The form is compared without a retry,
    // so the new width has to have arrived first.
    QTRY_COMPARE(content->width(), window.width() - 4);
    QCOMPARE(form->geometry(), expected());
    WidgetAccessHelper::instance()->SetMainForm(nullptr);
}
