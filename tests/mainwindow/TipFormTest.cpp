/*
 * Checks the tip forms one by one through a single table that pairs a factory for each form with
 * the signal its button must emit. A form's index in that table is its identity throughout: it
 * selects the expected name among the guidance flags and the expected geometry in the layout rows.
 * The forms are shown as real windows, because clicks and final positions need an exposed, laid
 * out widget. A last test looks at the painted veil itself.
 */
#include "TipFormTest.h"

#include "ClientPlatform.h"
#include "LogCapture.h"
#include "MainWindowTestSupport.h"
#include "common/GuidanceFlags.h"
#include "common/SignalForwarder.h"
#include "guidance/TipForms.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The tip forms in their canonical order, with their hide signals.
struct TipKind {
    // Makes a new form without a parent, so the caller owns it; the tests put it into a
    // unique_ptr.
    std::function<TipForm*()> make;
    void (SignalForwarder::*hide)();
};

// The form's type is fixed at compile time and hidden behind the base class pointer, so forms of
// different types fit into one vector.
template <typename Form>
TipKind Kind(void (SignalForwarder::*hide)())
{
    return {[]() { return new Form; }, hide};
}

// Built on first use and then shared. The order is a contract: entry i must match
// guidance_flags::kTipNames[i] and the kind number i in Layout_data(), so a new form has to be
// entered at the same position in all three.
const QVector<TipKind>& Kinds()
{
    static const QVector<TipKind> kinds = {
        Kind<GroupListTipForm>(&SignalForwarder::HideGroupListTipForm),
        Kind<OrgManagementTipForm>(&SignalForwarder::HideOrgManagementTipForm),
        Kind<CoreFunctionTipForm>(&SignalForwarder::HideCoreFunctionTipForm),
        Kind<GroupManagementTipForm>(&SignalForwarder::HideGroupManagementTipForm),
        Kind<BackwardTipForm>(&SignalForwarder::HideBackwardTipForm),
        Kind<DownloadTemplateTipForm>(&SignalForwarder::HideDownloadTemplateTipForm),
        Kind<FileOpenTipForm>(&SignalForwarder::HideFileOpenTipForm),
        Kind<FullScreenTipForm>(&SignalForwarder::HideFullScreenTipForm),
        Kind<SwitchPageTipForm>(&SignalForwarder::HideSwitchPageTipForm),
        Kind<DropDownTipForm>(&SignalForwarder::HideDropDownTipForm),
        Kind<CreateGroupTipForm>(&SignalForwarder::HideCreateGroupTipForm),
        Kind<OpenVideoTipForm>(&SignalForwarder::HideOpenVideoTipForm),
    };
    return kinds;
}

QPushButton* KnowButton(const TipForm* tip)
{
    return tip->findChild<QPushButton*>(QStringLiteral("know_push_button_"));
}

}  // namespace

// Clicks the button of each form while spies watch the hide signals of all the forms. Exactly the
// form's own signal must come, once, and the others not at all, which catches a button wired to a
// neighbour's signal.
void TipFormTest::KnowButtonEmitsItsOwnHideSignal()
{
    SignalForwarder* hub = SignalForwarder::instance();
    for (int i = 0; i < Kinds().size(); ++i) {
        std::unique_ptr<TipForm> tip(Kinds()[i].make());
        // The class name is the tip's key among the guidance flags.
        QCOMPARE(QString::fromLatin1(tip->metaObject()->className()), guidance_flags::kTipNames[i]);
        // Made anew for each form, so the counts start at zero. The shared pointers are needed
        // because a QSignalSpy is a QObject and cannot be copied into a list.
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (const TipKind& kind : Kinds()) {
            spies.append(std::make_shared<QSignalSpy>(hub, kind.hide));
        }
        vltest::LogCapture log;
        tip->resize(1600, 900);
        tip->show();
        QVERIFY(QTest::qWaitForWindowExposed(tip.get()));
        QTest::mouseClick(KnowButton(tip.get()), Qt::LeftButton);
        for (int j = 0; j < spies.size(); ++j) {
            QCOMPARE(spies[j]->count(), i == j ? 1 : 0);
        }
        // The log capture also lives for one form only, so one click must leave exactly one entry
        // of the handler.
        QCOMPARE(log.Count(QStringLiteral("OnKnowButtonClicked")), 1);
    }
}

// Yields 24 rows, twelve forms on two veil sizes. Coordinates written with w or h belong to forms
// that follow the right or bottom edge or the middle; plain numbers stay put whatever the size.
// The smaller veil, 1295x728, is the minimum that ScreenshotTest assumes for the main window.
void TipFormTest::Layout_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("veil");
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<QPoint>("button");
    for (const QSize& veil : {QSize(1600, 900), QSize(1295, 728)}) {
        const int w = veil.width();
        const int h = veil.height();
        const QString size = QStringLiteral(" on %1x%2").arg(w).arg(h);
        const auto row = [&](const char* name, int kind, QRect picture, QPoint button) {
            // The size becomes part of the name, as in "group list on 1600x900", so the rows of
            // the two sizes can be told apart.
            QTest::newRow(qPrintable(QLatin1String(name) + size)) << kind << veil << picture << button;
        };
        // Below 763 pixels the stretches have nothing to share.
        const int core_y = 360 + 3 * qMax(0, h - 763) / 11;
        row("group list", 0, QRect(41, 58, 665, 238), QPoint(297, 330));
        row("organisation management", 1, QRect(4, 64, 473, 206), QPoint(296, 318));
        // On a veil too short for both the button keeps to the bottom edge.
        row("core functions", 2, QRect(w - 794, core_y, 708, 337),
            QPoint(w - 700, qMin(core_y + 337, h - 66)));
        row("circle members", 3, QRect(w - 713, h - 225, 640, 225), QPoint(w - 760, h - 340));
        row("back button", 4, QRect(402, 0, 348, 206), QPoint(690, 267));
        row("download template", 5, QRect(576, h - 206, 450, 192), QPoint(865, h - 304));
        row("file open", 6, QRect(338, h - 256, 382, 256), QPoint(787, h - 240));
        row("full screen", 7, QRect(w - 648, 86, 332, 164), QPoint(w - 713, 270));
        // Picture and button row are each centred in what remains beside a strip of 200 pixels on
        // the left. On a width of 1600 the picture starts at 200 + 1040 / 2 = 720 and the row at
        // 200 + 912 / 2 = 656, which puts the button at 991.
        const int picture_x = 200 + (w - 200 - 360) / 2;
        const int row_x = 200 + (w - 200 - 488) / 2;
        row("switch page", 8, QRect(picture_x, h - 262, 360, 262), QPoint(row_x + 335, h - 335));
        row("drop-down menu", 9, QRect(w - 910, 46, 762, 312), QPoint(w - 805, 263));
        row("create circle", 10, QRect(56, 86, 296, 155), QPoint(276, 271));
        row("open video", 11, QRect(20, h - 238, 453, 238), QPoint(346, h - 328));
    }
}

void TipFormTest::Layout()
{
    QFETCH(int, kind);
    QFETCH(QSize, veil);
    QFETCH(QRect, picture);
    QFETCH(QPoint, button);
    std::unique_ptr<TipForm> tip(Kinds()[kind].make());
    tip->setFixedSize(veil);
    tip->show();
    QVERIFY(QTest::qWaitForWindowExposed(tip.get()));
    const QLabel* label = tip->picture_label();
    // Both positions are mapped into the form's own coordinates, since the widgets may sit in
    // nested containers where their own x and y would mean something else.
    QCOMPARE(QRect(label->mapTo(tip.get(), QPoint(0, 0)), label->size()), picture);
    QCOMPARE(KnowButton(tip.get())->mapTo(tip.get(), QPoint(0, 0)), button);
    QCOMPARE(KnowButton(tip.get())->size(), QSize(153, 66));
    // The picture shows at the label's size, however many pixels it has,
    // once it is decoded.
    QTRY_VERIFY_WITH_TIMEOUT(tip->HasPicture(), 20000);
    const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
    // Dividing by the device pixel ratio gives the logical size, so a picture with more pixels for
    // a high resolution screen still has to match the label.
    QCOMPARE(pixmap.size() / pixmap.devicePixelRatio(), label->size());
}

// Grabs the parent page, not the tip, so that the half transparent veil is blended over a known
// white. The tip is a child of the page, is shown along with it and is deleted by it.
void TipFormTest::VeilIsPainted()
{
    QWidget page;
    page.setStyleSheet(QStringLiteral("background: white;"));
    page.resize(1600, 900);
    auto* tip = new BackwardTipForm(&page);
    tip->setGeometry(page.rect());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // 80 % black over white, well away from the picture and the button.
    const QColor veil = page.grab().toImage().pixelColor(1400, 800);
    // White at 20 % leaves 255 * 0.2 = 51 in each channel. Two steps of tolerance allow for
    // rounding in the blend, while the three channels must be equal, as a tinted veil would not be
    // black.
    QVERIFY2(qAbs(veil.red() - 51) <= 2 && veil.red() == veil.green() && veil.green() == veil.blue(),
             qPrintable(veil.name()));
}
