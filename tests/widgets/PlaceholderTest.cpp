/*
 * Checks two widgets that stand in for or carry plain text: the placeholder row shown instead of
 * list content, and a text label that sizes itself. Qt Test calls PlaceholderContent once per row
 * of its _data table and builds a fresh widget each time, so the cases share no state. Tests that
 * depend on layout or mouse input show a window and wait for its exposure first, since sizes and
 * clicks mean little before that.
 */
#include "PlaceholderTest.h"

#include "widgets/ContentExceptionWidget.h"
#include "widgets/Label.h"
#include "widgets/list/ListForm.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

void PlaceholderTest::PlaceholderContent_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reload");
    QTest::newRow("empty list") << 0 << QSize(386, 298) << "" << false;
    QTest::newRow("loading failed") << 1 << QSize(386, 298) << "" << true;
    QTest::newRow("no requests to speak") << 2 << QSize(238, 105) << "暂无人申请连麦" << false;
    // Type 5 expects the same picture and button as type 1, so an unknown type must fall back to
    // the failure look.
    QTest::newRow("other type is a failure") << 5 << QSize(386, 298) << "" << true;
}

void PlaceholderTest::PlaceholderContent()
{
    QFETCH(int, type);
    QFETCH(QSize, picture);
    QFETCH(QString, text);
    QFETCH(bool, reload);

    ContentExceptionWidget row(type);
    QList<QLabel*> labels = row.findChildren<QLabel*>();
    QLabel* image = nullptr;
    QLabel* caption = nullptr;
    // The labels are told apart by content: one without a pixmap is the caption. A picture that
    // fails to load would therefore leave image null and fail the check below.
    for (QLabel* label : labels) {
        if (label->pixmap(Qt::ReturnByValue).isNull()) {
            caption = label;
        } else {
            image = label;
        }
    }
    QVERIFY(image);
    QCOMPARE(image->size(), picture);
    // A row without a caption label passes for "", because Qt compares null and empty strings as
    // equal.
    QCOMPARE(caption ? caption->text() : QString(), text);
    auto* button = row.findChild<QPushButton*>();
    QCOMPARE(button != nullptr, reload);
    if (button) {
        QCOMPARE(button->text(), QStringLiteral("点击重新加载"));
        QCOMPARE(button->size(), QSize(180, 56));
    }
    // A content row: always counted as selected, deselectable, single.
    QVERIFY(row.IsSelected());
    QVERIFY(row.IsDeselectable());
    QVERIFY(!row.IsMultiSelectable());
}

void PlaceholderTest::ReloadButtonAsksForReload()
{
    ListForm list;
    auto* row = new ContentExceptionWidget(1);
    list.AddItemWidget(row);
    list.resize(600, 700);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // The spies start after the list is shown, so signals sent while it was being set up are not
    // counted.
    QSignalSpy reload(row, &ContentExceptionWidget::ReloadContent);
    QSignalSpy current(&list, &ListForm::currentRowChanged);

    auto* button = row->findChild<QPushButton*>();
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(reload.count(), 2);
    // A click elsewhere on the row is only the list's own click handling.
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(reload.count(), 2);
    // One change across all three clicks.
    QCOMPARE(current.count(), 1);
}

void PlaceholderTest::LabelTakesHeightOfItsText()
{
    QWidget window;
    auto* label = new Label(false, &window);
    label->setFixedWidth(300);
    label->setPlainText(QStringLiteral("一行"));
    window.resize(320, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int one_line = label->height();
    QCOMPARE(one_line, int(label->document()->size().height()));

    label->setPlainText(QStringLiteral("一行\n两行\n三行"));
    // The document margin counts once per label, not once per line, so three lines come to less
    // than three times one_line. With one_line at 30 the bound is 50.
    QVERIFY(label->height() > 2 * one_line - 10);
    QCOMPARE(label->height(), int(label->document()->size().height()));

    // Narrower: the text wraps into more lines and the label grows again.
    label->setPlainText(QString(60, QChar(0x5B57)));
    const int wide = label->height();
    label->setFixedWidth(120);
    // Rewrapping may need a turn of the event loop, hence the retrying check; the exact comparison
    // follows once the label has grown.
    QTRY_VERIFY(label->height() > wide);
    QCOMPARE(label->height(), int(label->document()->size().height()));

    // The text never scrolls inside the label.
    label->verticalScrollBar()->setValue(5);
    QCOMPARE(label->verticalScrollBar()->value(), 0);
}

void PlaceholderTest::FixedLabelKeepsItsHeight()
{
    Label label(true);
    label.setFixedSize(300, 37);
    // Four lines need more than 37 pixels, so a label that still followed its text would change
    // height here.
    label.setPlainText(QStringLiteral("一行\n两行\n三行\n四行"));
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QCOMPARE(label.height(), 37);
}
