/*
 * Checks that a load tied to a widget runs once, when the widget is first painted in view, by
 * counting calls of the callback. Expected loads are polled for with QTRY_COMPARE; for unwanted
 * ones the event loop runs through kQuietMs.
 */
#include "LoadWhenInViewTest.h"

#include "widgets/image/LoadWhenInView.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A wait for something that must not happen.
constexpr int kQuietMs = 300;

}  // namespace

void LoadWhenInViewTest::LoadsOnceInView()
{
    QWidget window;
    window.resize(200, 100);
    auto* label = new QLabel(QStringLiteral("row"), &window);
    int loads = 0;
    LoadWhenInView(label, [&loads] { ++loads; });
    // Asked of the window although the load hangs on its child label.
    QVERIFY(LoadWaitsForView(&window));
    // qWaitFor returns true as soon as a load runs, so this passes only after 300 quiet
    // milliseconds.
    QVERIFY(!QTest::qWaitFor([&loads] { return loads > 0; }, kQuietMs));
    window.show();
    QTRY_COMPARE(loads, 1);
    QVERIFY(!LoadWaitsForView(&window));
    label->repaint();
    QVERIFY(!QTest::qWaitFor([&loads] { return loads > 1; }, kQuietMs));
}

void LoadWhenInViewTest::WaitsForTheListToScroll()
{
    QScrollArea area;
    area.resize(200, 200);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    // One counter per row. Twenty rows of 100 pixels stand in a 200 pixel area, so row 10 starts
    // more than 1000 pixels down.
    QVector<int> loads(20, 0);
    for (int i = 0; i < loads.size(); ++i) {
        auto* row = new QLabel(QString::number(i), column);
        row->setFixedHeight(100);
        layout->addWidget(row);
        LoadWhenInView(row, [&loads, i] { ++loads[i]; });
    }
    area.setWidget(column);
    area.setWidgetResizable(true);
    area.show();
    QTRY_COMPARE(loads.first(), 1);
    // The rows below the area's bottom have not been seen.
    QVERIFY(!QTest::qWaitFor([&loads] { return loads.last() > 0; }, kQuietMs));
    QCOMPARE(loads.at(10), 0);

    // Jumps straight to the end, so the middle rows are passed without being painted.
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    QTRY_COMPARE(loads.last(), 1);
    QCOMPARE(loads.first(), 1);
    QCOMPARE(loads.at(10), 0);
}

void LoadWhenInViewTest::GoneBeforeItShowedLoadsNothing()
{
    QWidget window;
    window.resize(200, 100);
    auto label = std::make_unique<QLabel>(QStringLiteral("row"), &window);
    bool loaded = false;
    LoadWhenInView(label.get(), [&loaded] { loaded = true; });
    window.show();
    // Gone while its first paint is on its way.
    label.reset();
    QVERIFY(!QTest::qWaitFor([&loaded] { return loaded; }, kQuietMs));
}
