/*
 * Checks by pixels that child widgets of the event pages leave the card's rounded corners white,
 * and that the small windows show what lies beneath at their corners. For the first, a page is
 * opened against the demo platform, the wanted widget is found by page and object name and
 * scrolled into view, and a picture of the whole form is examined at the widget's place. The
 * platform is started once and shared by the test functions, so it has to outlive the pages they
 * open.
 */
#include "CardCornersTest.h"

#include "GroupEventTestSupport.h"
#include "WidgetHelpers.h"
#include "groupevent/DeleteConfirmWindow.h"
#include "groupevent/GroupEventDetailForm.h"
#include "groupevent/GroupEventForm.h"
#include "groupevent/GroupEventRegisterInfoItemForm.h"
#include "groupevent/GroupEventRegisteredForm.h"
#include "groupevent/RegistrationEditorWindow.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

// The pixels of a corner, counted from the corner inwards, that a rounded
// rectangle of 8 px corners leaves wholly outside; a corner of 4 px or a
// square one covers (1, 1) and more.
const QPoint kOutsideOfAnEightPixelCorner[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0},
                                               {0, 1}, {1, 1}, {0, 2}, {0, 3}};

// Judges by the darkest channel, which leaves room for slight blending: (255, 252, 250) is white,
// (255, 255, 249) is not.
bool IsCardWhite(const QColor& colour)
{
    return qMin(colour.red(), qMin(colour.green(), colour.blue())) >= 250;
}

// The pixels of the widget's four corners that an 8 px corner leaves to the
// card's white but that show something else.
QStringList ColouredCornerPixels(const QImage& picture, const QRect& rect)
{
    QStringList coloured;
    for (const QPoint& offset : kOutsideOfAnEightPixelCorner) {
        // Mirrors one offset into all four corners. QRect's right() and bottom() are the last
        // pixels inside, so no extra 1 is taken off: for a 100 x 40 widget at (10, 20), offset (1,
        // 0) gives (11, 20), (108, 20), (11, 59) and (108, 59).
        const QPoint pixels[] = {rect.topLeft() + offset,
                                 {rect.right() - offset.x(), rect.top() + offset.y()},
                                 {rect.left() + offset.x(), rect.bottom() - offset.y()},
                                 rect.bottomRight() - offset};
        for (const QPoint& pixel : pixels) {
            const QColor colour = picture.pixelColor(pixel);
            if (!IsCardWhite(colour))
                coloured.append(QStringLiteral("(%1,%2) %3")
                                    .arg(pixel.x() - rect.left())
                                    .arg(pixel.y() - rect.top())
                                    .arg(colour.name()));
        }
    }
    return coloured;
}

// Whether the widget draws its left edge at all, so that a white corner
// comes from its shape.
bool DrawsItsLeftEdge(const QImage& picture, const QRect& rect)
{
    // Skips 8 px at both ends to stay on the straight part of the edge. A widget of 16 px or less
    // in height has no such part and gives false.
    for (int y = rect.top() + 8; y <= rect.bottom() - 8; ++y) {
        if (!IsCardWhite(picture.pixelColor(rect.left(), y)))
            return true;
    }
    return false;
}

QWidget* WidgetOfPage(GroupEventForm* form, const QString& page, const QString& name)
{
    if (page == QLatin1String("info"))
        return form->info_page()->findChild<QWidget*>(name);
    if (page == QLatin1String("editor"))
        return form->detail_form()->findChild<QWidget*>(name);
    // Any other page name, such as "list", ends up here. The rows come from the server after the
    // click, hence the wait; a null result after 10 seconds fails the caller's QVERIFY.
    form->detail_form()->registrations_button()->click();
    GroupEventRegisteredForm* list = form->registered_form();
    if (!QTest::qWaitFor([&]() { return list->item_forms().size() == getest::kOwnedRegistrations; }, 10000))
        return nullptr;
    // The second row of the page, on the stripe's colour.
    return list->item_forms().at(1)->findChild<QWidget*>(name);
}

}  // namespace

void CardCornersTest::initTestCase()
{
    platform_ = getest::StartDemoAndLogIn();
    QVERIFY(platform_);
}

void CardCornersTest::cleanupTestCase()
{
    platform_.reset();
}

void CardCornersTest::ChildrenTakeTheCardsCorners_data()
{
    QTest::addColumn<int>("circle");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    const int owned = getest::kOwnedCircle;
    QTest::newRow("查看注册人员") << owned << "editor"
                                  << "registrations_button_";
    QTest::newRow("确定修改") << owned << "editor"
                              << "submit_button_";
    QTest::newRow("identity add button") << owned << "editor"
                                         << "identity_add_button_";
    QTest::newRow("extra field add button") << owned << "editor"
                                            << "other_info_add_button_";
    QTest::newRow("invoice add button") << owned << "editor"
                                        << "invoice_add_button_";
    QTest::newRow("striped registration row") << owned << "list"
                                              << "row_button_";
    QTest::newRow("read-only page's 确定") << getest::kMemberCircle << "info"
                                           << "info_confirm_button_";
}

void CardCornersTest::ChildrenTakeTheCardsCorners()
{
    QFETCH(int, circle);
    QFETCH(QString, page);
    QFETCH(QString, name);
    GroupEventForm form;
    QVERIFY(getest::OpenEventPage(&form, circle));
    QWidget* widget = WidgetOfPage(&form, page, name);
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    // The grab shows only what is scrolled into view, so every scroll area around the widget is
    // moved, nested ones included. The position must be taken after this.
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            area->ensureWidgetVisible(widget);
    }

    const QImage picture = form.grab().toImage();
    // mapTo() counts in logical pixels and pixelColor() in image pixels; the two agree only at a
    // ratio of 1.
    QCOMPARE(picture.devicePixelRatio(), 1.0);
    const QRect rect(widget->mapTo(&form, QPoint(0, 0)), widget->size());
    // A widget that paints nothing on the white card would pass the corner check for the wrong
    // reason, so its edge must show first.
    QVERIFY(DrawsItsLeftEdge(picture, rect));
    QCOMPARE(ColouredCornerPixels(picture, rect), QStringList());
}

void CardCornersTest::PopupsShowWhatIsBeneath_data()
{
    QTest::addColumn<bool>("editor");
    QTest::newRow("delete question") << false;
    QTest::newRow("registration editor") << true;
}

// Opaque, with what lies beneath around the frame's rounded edge: no black
// margins without a compositor.
void CardCornersTest::PopupsShowWhatIsBeneath()
{
    QFETCH(bool, editor);
    QPointer<QWidget> window;
    if (editor) {
        window = new RegistrationEditorWindow(QJsonObject{{"id", 5}, {"realname", "李强"}}, QJsonObject(),
                                              QJsonObject(), QJsonArray(), QJsonArray());
    } else {
        window = new DeleteConfirmWindow(QStringLiteral("确定执行删除操作？"));
    }
    QVERIFY(!window->testAttribute(Qt::WA_TranslucentBackground));
    // Returns a description of what went wrong, empty when the corners are right, which then
    // serves as the failure message.
    const QString missed = vltest::CornerMissesWhatIsBeneath(window);
    QVERIFY2(missed.isEmpty(), qPrintable(missed));
    delete window;
}
