/*
 * Compares widgets styled by a style sheet with painted equivalents, pixel by pixel. Each data row
 * carries two factories, one for the sheet version and one for the painted version, and an action
 * that puts a widget into a state. SameAsTheSheet builds both on one grey ground, applies the
 * state to each, grabs them and counts the differing pixels. An application-wide sheet is in force
 * throughout, so both are drawn under it. A separate test compares icon cache keys to see that
 * pictures are shared.
 */
#include "PaintedLooksTest.h"

#include "WidgetHelpers.h"

#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/PaintedLooks.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Make = std::function<QWidget*(QWidget* parent)>;
using State = std::function<void(QWidget* widget)>;

// The card the parts lie on: a button (a feed's row), painted grey.
class Ground : public QPushButton {
public:
    // Large enough for the tallest pair: two parts of 240 pixels and the gap of 4 take 484 of the
    // 600 pixels.
    Ground() { setFixedSize(700, 600); }

protected:
    // The base class is not called, so no button frame or hover effect gets into the grabbed
    // pictures.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0xF5, 0xF5, 0xF5)); }
};

// A widget class of the client's with its own sheet, drawn from paintEvent.
class SheetWidget : public QWidget {
    Q_OBJECT

public:
    explicit SheetWidget(const QString& sheet, QWidget* parent) : QWidget(parent)
    {
        // The sheet selects by this object name, which also keeps its rules from reaching child
        // widgets.
        setObjectName(QStringLiteral("framed_"));
        setStyleSheet(QStringLiteral("#framed_{") + sheet + QLatin1Char('}'));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStyleOption option;
        // A plain QWidget subclass with its own paintEvent does not draw the background and border
        // of its sheet; it has to ask the style for PE_Widget, with an option that carries its
        // rectangle and state.
        option.initFrom(this);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
};

// Its painted stand-in.
class PaintedFrame : public QWidget {
public:
    PaintedFrame(const QString& sheet, QWidget* parent) : QWidget(parent), sheet_(sheet) {}

protected:
    void paintEvent(QPaintEvent*) override { PaintSheetBackground(this, sheet_); }

private:
    QString sheet_;
};

QString Font(int pixel_size)
{
    // Ends with a semicolon, so further declarations can be appended directly.
    return QStringLiteral("font-family: ") + kUiFontFamily +
           QStringLiteral(";font-size: %1px;").arg(pixel_size);
}

Make SheetButton(const QString& sheet, const QSize& size, const QString& text = QString())
{
    // Captured by value, because the factory runs in the test function, after the _data function
    // that made it has returned.
    return [sheet, size, text](QWidget* parent) -> QWidget* {
        auto* button = new QPushButton(text, parent);
        button->setFixedSize(size);
        button->setStyleSheet(sheet);
        return button;
    };
}

Make IconButton(bool painted, const QString& icon, const QSize& size, const QSize& icon_size)
{
    return [painted, icon, size, icon_size](QWidget* parent) -> QWidget* {
        // The plain button needs a sheet to remove its border and background; the PictureButton
        // gets none and must look the same without it.
        QPushButton* button = painted ? new PictureButton(parent) : new QPushButton(parent);
        if (!painted)
            button->setStyleSheet(QStringLiteral("QPushButton{border: 0px;background: transparent;}"));
        button->setFixedSize(size);
        button->setIcon(QIcon(icon));
        button->setIconSize(icon_size);
        return button;
    };
}

State PointAt()
{
    // The qualification is needed: the unqualified name would find this function, which takes no
    // argument.
    return [](QWidget* widget) { vltest::PointAt(widget); };
}

State Press()
{
    // setDown() changes the look without emitting a signal. The cast holds only for buttons, so
    // this state belongs in rows whose two factories both make one.
    return [](QWidget* widget) { static_cast<QPushButton*>(widget)->setDown(true); };
}

State Disable()
{
    return [](QWidget* widget) { widget->setEnabled(false); };
}

State Check()
{
    // Has an effect only on a checkable button, which is why the text button factories call
    // setCheckable(true).
    return [](QWidget* widget) { static_cast<QPushButton*>(widget)->setChecked(true); };
}

QImage Picture(QWidget* ground, QWidget* part)
{
    // Grabs the ground rather than the part, so that the grey shows through transparent areas and
    // rounded corners as it would in use. The common format makes the pixel values of both
    // pictures comparable.
    return ground->grab(part->geometry()).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// Required for the function types to serve as test data columns. It has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Make)
Q_DECLARE_METATYPE(State)

void PaintedLooksTest::initTestCase()
{
    // As the client: the application's sheet makes every widget a styled one.
    application_sheet_ = qApp->styleSheet();
    // Replaces the sheet saved above; cleanupTestCase puts the saved one back for whatever runs
    // later in the process.
    qApp->setStyleSheet(QStringLiteral("*{outline:0px;}"));
}

void PaintedLooksTest::cleanupTestCase()
{
    qApp->setStyleSheet(application_sheet_);
}

void PaintedLooksTest::SameAsTheSheet_data()
{
    QTest::addColumn<Make>("sheet");
    QTest::addColumn<Make>("painted");
    QTest::addColumn<State>("state");

    // The pressed rule comes after the hover rule, so it wins when both apply. Both name the same
    // picture, as do the second and third arguments of the painted button.
    const QString menu =
        QStringLiteral("QPushButton{border: 0px;color: #666666;width: 40px;height: 40px;image: url(") +
        kImgUnfold + QStringLiteral(");}QPushButton::hover{image: url(") + kImgUnfoldHover +
        QStringLiteral(");}QPushButton::pressed{image: url(") + kImgUnfoldHover + QStringLiteral(");}");
    const Make menu_painted = [](QWidget* parent) -> QWidget* {
        auto* button = new PictureButton(kImgUnfold, kImgUnfoldHover, kImgUnfoldHover, parent);
        button->setFixedSize(40, 40);
        return button;
    };
    const State none = [](QWidget*) {};
    QTest::newRow("picture button") << SheetButton(menu, {40, 40}) << menu_painted << none;
    QTest::newRow("picture button under the pointer")
        << SheetButton(menu, {40, 40}) << menu_painted << PointAt();
    QTest::newRow("picture button pressed") << SheetButton(menu, {40, 40}) << menu_painted << Press();

    // `small` stands for the shrunken picture, not a small button: that case is 109 x 109, the
    // other 64 x 64.
    for (const bool small : {false, true}) {
        const QSize size = small ? QSize(109, 109) : QSize(64, 64);
        const QString icon = small ? kImgPlaceholder : kImgPlay;
        const QByteArray name = small ? "icon scaled down" : "icon";
        QTest::newRow(name.constData())
            << IconButton(false, icon, size, size) << IconButton(true, icon, size, size) << none;
        // newRow copies the name, so the temporary byte array may go at the end of the statement.
        QTest::newRow(QByteArray(name + " pressed").constData())
            << IconButton(false, icon, size, size) << IconButton(true, icon, size, size) << Press();
        QTest::newRow(QByteArray(name + " disabled").constData())
            << IconButton(false, icon, size, size) << IconButton(true, icon, size, size) << Disable();
    }
    // The button is larger than its icon, so this row compares where the icon is placed as well as
    // how it is drawn.
    QTest::newRow("icon in a larger button") << IconButton(false, kImgPlay, {320, 240}, {64, 64})
                                             << IconButton(true, kImgPlay, {320, 240}, {64, 64}) << none;

    const QString toggle = Font(18) + QStringLiteral("border:0px;color: #738DBA;text-align: left;");
    const Make toggle_sheet = [toggle](QWidget* parent) -> QWidget* {
        auto* button = new QPushButton(QString::fromUtf8("全文"), parent);
        button->setFixedSize(36, 24);
        button->setCheckable(true);
        button->setStyleSheet(toggle);
        return button;
    };
    const Make toggle_painted = [](QWidget* parent) -> QWidget* {
        auto* button = new TextButton(QString::fromUtf8("全文"), Qt::AlignLeft | Qt::AlignVCenter, parent);
        button->setFixedSize(36, 24);
        button->setCheckable(true);
        // The same colour as #738DBA in the sheet, and the same 18 pixel font; the pair must be
        // changed together.
        SetTextLook(button, 18, QColor(0x73, 0x8D, 0xBA));
        return button;
    };
    QTest::newRow("text button") << toggle_sheet << toggle_painted << none;
    QTest::newRow("text button checked") << toggle_sheet << toggle_painted << Check();
    QTest::newRow("text button pressed") << toggle_sheet << toggle_painted << Press();

    const Make name_sheet = [](QWidget* parent) -> QWidget* {
        // Chinese, Latin letters and digits in one text, so glyphs of different scripts are
        // compared in a single row.
        auto* label = new QLabel(QString::fromUtf8("张伟 Zhang 12月27日"), parent);
        label->setFixedSize(260, 24);
        label->setStyleSheet(Font(20) + QStringLiteral("color: #526C98;text-align: left;"));
        return label;
    };
    const Make name_painted = [](QWidget* parent) -> QWidget* {
        auto* label = new QLabel(QString::fromUtf8("张伟 Zhang 12月27日"), parent);
        label->setFixedSize(260, 24);
        SetTextLook(label, 20, QColor(0x52, 0x6C, 0x98));
        return label;
    };
    QTest::newRow("label in a button") << name_sheet << name_painted << none;

    const Make black_sheet = [](QWidget* parent) -> QWidget* {
        auto* label = new QLabel(parent);
        label->setFixedSize(320, 240);
        label->setStyleSheet(QStringLiteral("background-color:#000000;"));
        return label;
    };
    const Make black_painted = [](QWidget* parent) -> QWidget* {
        auto* label = new QLabel(parent);
        label->setFixedSize(320, 240);
        SetBackgroundColour(label, Qt::black);
        return label;
    };
    QTest::newRow("background colour") << black_sheet << black_painted << none;

    // The first frame has no background, so the ground must show inside it; the second is filled
    // with white up to its rounded border.
    for (const QString& frame :
         {QStringLiteral("border: 1px solid #A8B7D1;border-radius: 8px;"),
          QStringLiteral("border: 1px solid #999999;border-radius: 8px;background: #FFFFFF;")}) {
        const Make sheet = [frame](QWidget* parent) -> QWidget* {
            auto* widget = new SheetWidget(frame, parent);
            widget->setFixedSize(320, 48);
            return widget;
        };
        const Make painted = [frame](QWidget* parent) -> QWidget* {
            auto* widget = new PaintedFrame(frame, parent);
            widget->setFixedSize(320, 48);
            return widget;
        };
        QTest::newRow(qPrintable(QStringLiteral("frame ") + frame)) << sheet << painted << none;
    }

    struct Badge {
        const char* name;
        QString sheet;
        // Passed to FramedLabel beside the sheet, so it must agree with the border written there:
        // 1 for the tag's 1px line, 0 for the badge, which has none.
        int border;
        QSize size;
        QString text;
    };
    for (const Badge& badge :
         {Badge{
              "tag",
              QStringLiteral("background: rgba(0, 0, 0, 0.50);border: 1px solid #FFFFFF;border-radius: 8px;"),
              1,
              {44, 27},
              QString::fromUtf8("会议")},
          Badge{"badge",
                QStringLiteral("background: #216AE9;border-radius: 8px;"),
                0,
                {58, 27},
                QString::fromUtf8("进行中")}}) {
        // Copies the whole badge, as the list it comes from is gone once the loop ends.
        const Make sheet = [badge](QWidget* parent) -> QWidget* {
            auto* label = new QLabel(badge.text, parent);
            label->setFixedSize(badge.size);
            label->setAlignment(Qt::AlignCenter);
            label->setStyleSheet(badge.sheet + QStringLiteral("color: #FFFFFF;") + Font(14));
            return label;
        };
        const Make painted = [badge](QWidget* parent) -> QWidget* {
            auto* label = new FramedLabel(badge.sheet, badge.border, parent);
            label->setText(badge.text);
            label->setFixedSize(badge.size);
            label->setAlignment(Qt::AlignCenter);
            SetTextLook(label, 14, Qt::white);
            return label;
        };
        QTest::newRow(badge.name) << sheet << painted << none;
    }
}

void PaintedLooksTest::SameAsTheSheet()
{
    QFETCH(Make, sheet);
    QFETCH(Make, painted);
    QFETCH(State, state);
    Ground ground;
    ground.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ground));
    // Both parts are children of the ground, which deletes them when the test returns.
    QWidget* old = sheet(&ground);
    QWidget* now = painted(&ground);
    old->move(0, 0);
    // Placed below the first with a gap of 4 pixels, so neither part covers the other. For two 40
    // pixel buttons the second starts at 44.
    now->move(0, old->height() + 4);
    // A child added to a parent that is already visible stays hidden until it is shown.
    old->show();
    now->show();
    // Lets pending show and paint events run before the state is applied.
    QCoreApplication::processEvents();
    state(old);
    state(now);
    const QImage expected = Picture(&ground, old);
    const QImage actual = Picture(&ground, now);
    // Must come before the loop, which reads both pictures at the coordinates of the expected one.
    QCOMPARE(actual.size(), expected.size());
    // Counts the differences instead of stopping at the first, so a failure reports how many
    // pixels are off.
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x)
            differing += expected.pixel(x, y) != actual.pixel(x, y) ? 1 : 0;
    }
    QCOMPARE(differing, 0);
}

void PaintedLooksTest::PicturesAreShared()
{
    // Equal keys from two separate calls mean that both icons refer to the same data rather than
    // to a picture loaded twice.
    QCOMPARE(SharedIcon(kImgUnfold).cacheKey(), SharedIcon(kImgUnfold).cacheKey());
    const QSize cell(109, 109);
    QCOMPARE(SharedIcon(kImgPlaceholder, cell).cacheKey(), SharedIcon(kImgPlaceholder, cell).cacheKey());
    // The scaled icon is kept apart from the unscaled one, so asking for one size cannot hand out
    // the other.
    QVERIFY(SharedIcon(kImgPlaceholder, cell).cacheKey() != SharedIcon(kImgPlaceholder).cacheKey());
    // The scaled icon holds a single picture of exactly 109 x 109, and no larger original beside
    // it.
    QCOMPARE(SharedIcon(kImgPlaceholder, cell).availableSizes(), QList<QSize>{cell});
}

#include "PaintedLooksTest.moc"
