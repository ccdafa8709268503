/*
 * Drives a ListForm with real widgets and checks what it emits, which rows it holds and how it
 * scrolls. The selection test is a small interpreter: a table gives a row kind and a string of
 * steps, the steps run against a fresh list, and a log of the signals is compared as one line of
 * text, followed by the list's own bookkeeping. The other tests build a list by hand and check row
 * order, layout and scroll bars. Rows are known by their object names throughout, so names must be
 * unique within a list. Checks that depend on layout or deferred deletion wait for the event loop,
 * while plain compares demand that the state is right at once.
 */
#include "ListFormTest.h"

#include "widgets/WidgetUtilities.h"
#include "widgets/list/ListForm.h"
#include "widgets/list/ListFormCustomWidget.h"
#include "widgets/list/SuspendedScrollBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The four ways the rows of the client answer the list's hooks.
enum class Kind { Content, Inert, Sticky, Check };

// A row that refuses selection: it reports itself unselected whatever SetSelected was told, so the
// list can't make it current by asking it to change.
class InertRow : public ListFormItemWidget {
public:
    using ListFormItemWidget::ListFormItemWidget;
    bool IsSelected() const override { return false; }
    void SetSelected(bool) override {}
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return false; }
};

// Sticky and check-list rows keep a flag and update it on press.
class FlagRow : public ListFormItemWidget {
public:
    // One flag drives both answers below. With multi false a row can't be deselected and excludes
    // the others, as a sticky row does; with multi true it can be ticked along with others and
    // unticked again.
    FlagRow(bool multi, QWidget* parent = nullptr) : ListFormItemWidget(parent), multi_(multi) {}
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    bool IsDeselectable() override { return multi_; }
    bool IsMultiSelectable() override { return multi_; }

protected:
    // The press goes to the base class, which is where the list gets to decide; the flag here
    // changes through SetSelected and not in this handler.
    void mousePressEvent(QMouseEvent*) override { ToggleSelectionOnPress(); }
    // Accepting the release ends it at the row, so it does not travel on to the parent widget as a
    // second mouse event.
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

private:
    bool multi_;
    bool selected_ = false;
};

// Makes a row without a parent, 40 pixels high. The caller must hand it to a list, which then owns
// it; a row that is never added would leak.
ListFormItemWidget* MakeRow(Kind kind, const QString& name)
{
    // The switch has to cover each Kind: one without a case would leave this null and crash at
    // setObjectName.
    ListFormItemWidget* row = nullptr;
    switch (kind) {
        case Kind::Content:
            row = new ListFormCustomWidget;
            break;
        case Kind::Inert:
            row = new InertRow;
            break;
        case Kind::Sticky:
            row = new FlagRow(false);
            break;
        case Kind::Check:
            row = new FlagRow(true);
            break;
    }
    // The name is the row's identity in these tests: FindRow looks it up, and the log and the
    // compares print it.
    row->setObjectName(name);
    row->setFixedHeight(40);
    return row;
}

// A null row gives "-", so a change from no row to A is logged as "item(->A)": the "-" for no row,
// the ">" of the pattern, then A.
QString NameOf(const ListFormItemWidget* row)
{
    return row ? row->objectName() : QStringLiteral("-");
}

// Every signal of the list as one readable line.
class SignalLog : public QObject {
public:
    // Create it before the first step, since signals sent earlier are not logged. Having this
    // object as the context ends the connections when it dies, so a log declared after its list
    // hears nothing from the list's destructor.
    explicit SignalLog(ListForm* list)
    {
        connect(list, &ListForm::HaveSelected, this, [this] { Add(QStringLiteral("have")); });
        connect(list, &ListForm::NoneSelected, this, [this] { Add(QStringLiteral("none")); });
        connect(list, &ListForm::currentRowChanged, this,
                [this](int row) { Add(QStringLiteral("row(%1)").arg(row)); });
        connect(list, &ListForm::currentItemChanged, this,
                [this](ListFormItemWidget* p, ListFormItemWidget* c) {
                    // The previous row comes first and the current one second: moving from A to B
                    // reads "item(A>B)".
                    Add(QStringLiteral("item(%1>%2)").arg(NameOf(p), NameOf(c)));
                });
        connect(list, &ListForm::ConfirmSelectItem, this,
                [this](ListFormItemWidget* r) { Add(QStringLiteral("confirm(%1)").arg(NameOf(r))); });
        connect(list, &ListForm::CancelSelectItem, this,
                [this](ListFormItemWidget* r) { Add(QStringLiteral("cancel(%1)").arg(NameOf(r))); });
        connect(list, &ListForm::DeleteItemSucceed, this, [this] { Add(QStringLiteral("deleted")); });
    }
    // Entries stand in the order of emission with one space between them, so the expected text in
    // a table checks the order and number of signals, not just their presence.
    QString Text() const { return entries_.join(QLatin1Char(' ')); }

private:
    void Add(const QString& entry) { entries_.append(entry); }
    QStringList entries_;
};

// Searches only the rows the list still holds, so a removed row gives null even while its widget
// waits for deletion.
ListFormItemWidget* FindRow(ListForm* list, const QString& name)
{
    for (ListFormItemWidget* row : list->item_widget_list_) {
        if (row->objectName() == name) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace

// QtTest keeps table cells as QVariant, so addColumn and QFETCH need Kind as a metatype. The macro
// specializes a Qt template and must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

void ListFormTest::SelectionRules_data()
{
    QTest::addColumn<Kind>("kind");
    // "+A" adds row A, "^0A" inserts row A at 0, "A" clicks row A, "=N" calls
    // SetCurrentRow(N), "-A" makes row A ask for its removal, "x" removes A
    // through RemoveItemWidget, "clear" clears the list.
    QTest::addColumn<QString>("steps");
    // SignalLog's text for all the steps together, including what adding the rows emits.
    QTest::addColumn<QString>("emitted");
    // The name of latest_selected_widget_ after the last step, "-" when it is null.
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("flagged");  // rows whose own flag is set
    QTest::addColumn<QString>("ticked");   // selected_item_widget_list_ in order

    // Sticky single selection: the first row is chosen as it is added.
    QTest::newRow("sticky first row selected on add") << Kind::Sticky << "+A +B"
                                                      << "have"
                                                      << "A"
                                                      << "A"
                                                      << "";
    // Just one "have", from adding A: a later move of the selection reports the new row and the
    // pair of items but does not repeat it.
    QTest::newRow("sticky click moves selection") << Kind::Sticky << "+A +B +C B"
                                                  << "have row(1) item(A>B)"
                                                  << "B"
                                                  << "B"
                                                  << "";
    // A click on the row that is already current still emits both change signals, with A as
    // previous and as current.
    QTest::newRow("sticky click on selected keeps it") << Kind::Sticky << "+A +B A"
                                                       << "have row(0) item(A>A)"
                                                       << "A"
                                                       << "A"
                                                       << "";
    QTest::newRow("sticky set current row") << Kind::Sticky << "+A +B +C =2"
                                            << "have row(2) item(A>C)"
                                            << "C"
                                            << "C"
                                            << "";
    // SetCurrentRow behaves like the click here: the same index again emits again and leaves the
    // flag set.
    QTest::newRow("sticky set current row again keeps it") << Kind::Sticky << "+A +B =0"
                                                           << "have row(0) item(A>A)"
                                                           << "A"
                                                           << "A"
                                                           << "";
    // The row's flag and the list's current row part ways: A loses its flag, yet stays the latest
    // selected row, and nothing is emitted after the "have" of the add.
    QTest::newRow("sticky set -1 deselects silently") << Kind::Sticky << "+A +B =-1"
                                                      << "have"
                                                      << "A"
                                                      << ""
                                                      << "";
    // Inserting into an empty list selects as adding does. B then goes in at 0, before A, and
    // takes over neither the flag nor the current row.
    QTest::newRow("sticky inserted first row selected") << Kind::Sticky << "^0A ^0B"
                                                        << "have"
                                                        << "A"
                                                        << "A"
                                                        << "";

    // Content rows: always "selected", a click makes the row current.
    QTest::newRow("content first click") << Kind::Content << "+A +B A"
                                         << "row(0) item(->A) have"
                                         << "A"
                                         << ""
                                         << "";
    QTest::newRow("content second click no have") << Kind::Content << "+A +B A B"
                                                  << "row(0) item(->A) have row(1) item(A>B)"
                                                  << "B"
                                                  << ""
                                                  << "";
    // Through SetCurrentRow "have" comes before the change signals, while the first click above
    // emits it after them.
    QTest::newRow("content set current row") << Kind::Content << "+A +B =1"
                                             << "have row(1) item(->B)"
                                             << "B"
                                             << ""
                                             << "";
    // Removing the current row resets the current item, so the click on B starts from "-" and
    // emits "have" again. B has moved up from index 1 to 0, which is why the log says row(0).
    QTest::newRow("content deleted current row") << Kind::Content << "+A +B +C A -A B"
                                                 << "row(0) item(->A) have deleted row(0) item(->B) have"
                                                 << "B"
                                                 << ""
                                                 << "";
    // The same outcome as the row asking for its removal, but RemoveItemWidget does not emit
    // "deleted".
    QTest::newRow("content removed current row") << Kind::Content << "+A +B A xA B"
                                                 << "row(0) item(->A) have row(0) item(->B) have"
                                                 << "B"
                                                 << ""
                                                 << "";
    // Rows that came in by insertion must have their removal request connected as well. B goes in
    // at 0 and leaves again, so A is back at index 0 when it is clicked.
    QTest::newRow("content inserted row asks for removal") << Kind::Content << "+A ^0B -B A"
                                                           << "deleted row(0) item(->A) have"
                                                           << "A"
                                                           << ""
                                                           << "";
    // The index is looked up at the click and not stored at the insertion: A, B with C put in at 1
    // gives A, C, B, so C reports row(1).
    QTest::newRow("content inserted row index shifts") << Kind::Content << "+A +B ^1C C"
                                                       << "row(1) item(->C) have"
                                                       << "C"
                                                       << ""
                                                       << "";
    // Clear announces "none" even when there was nothing to remove or deselect.
    QTest::newRow("clear empty list") << Kind::Content << "clear"
                                      << "none"
                                      << "-"
                                      << ""
                                      << "";
    QTest::newRow("clear after click") << Kind::Content << "+A A clear"
                                       << "row(0) item(->A) have none"
                                       << "-"
                                       << ""
                                       << "";

    // Inert rows: never selected, a click always ends in NoneSelected.
    QTest::newRow("inert click") << Kind::Inert << "+A +B A B"
                                 << "none none"
                                 << "-"
                                 << ""
                                 << "";

    // Check list: several ticked rows, the last ticked is current.
    QTest::newRow("check tick three") << Kind::Check << "+A +B +C A B C"
                                      << "row(0) item(->A) confirm(A) row(1) item(A>B) confirm(B) row(2) "
                                         "item(B>C) confirm(C)"
                                      << "C"
                                      << "ABC"
                                      << "ABC";
    // Unticking the current row falls back to the one ticked before it. From A, B, C the second
    // click on C leaves A, B with B current; only the cancel is emitted, with no row or item
    // signal for the step back to B.
    QTest::newRow("check untick last makes previous current")
        << Kind::Check << "+A +B +C A B C C"
        << "row(0) item(->A) confirm(A) row(1) item(A>B) confirm(B) row(2) item(B>C) confirm(C) cancel(C)"
        << "B"
        << "AB"
        << "AB";
    // Unticking a row that is not current leaves C as the current one and takes B out of the
    // middle of the ticked order.
    QTest::newRow("check untick middle") << Kind::Check << "+A +B +C A B C B"
                                         << "row(0) item(->A) confirm(A) row(1) item(A>B) confirm(B) row(2) "
                                            "item(B>C) confirm(C) cancel(B)"
                                         << "C"
                                         << "AC"
                                         << "AC";
    // With the last tick gone there is no current row, and "none" is emitted before the cancel.
    QTest::newRow("check untick only one") << Kind::Check << "+A +B A A"
                                           << "row(0) item(->A) confirm(A) none cancel(A)"
                                           << "-"
                                           << ""
                                           << "";
    // The two last columns differ on purpose: flags are compared sorted by name, "AC", ticks in
    // the order they were made, "CA".
    QTest::newRow("check tick order kept") << Kind::Check << "+A +B +C C A"
                                           << "row(2) item(->C) confirm(C) row(0) item(C>A) confirm(A)"
                                           << "A"
                                           << "AC"
                                           << "CA";
    // Removal is not an untick: A stays ticked, but the current row becomes null instead of
    // falling back to A, and no cancel or "none" is sent.
    QTest::newRow("check removed ticked row") << Kind::Check << "+A +B A B xB"
                                              << "row(0) item(->A) confirm(A) row(1) item(A>B) confirm(B)"
                                              << "-"
                                              << "A"
                                              << "A";
}

// Runs one table row on a list of its own, so no selection state carries over between cases. First
// the steps, then the log, then the current row, flags and tick order, and last the lifetime of
// the widgets.
void ListFormTest::SelectionRules()
{
    QFETCH(Kind, kind);
    QFETCH(QString, steps);
    QFETCH(QString, emitted);
    QFETCH(QString, current);
    QFETCH(QString, flagged);
    QFETCH(QString, ticked);

    ListForm list;
    list.resize(300, 400);
    list.show();
    SignalLog log(&list);
    // Guarded pointers turn null when a row is deleted, which is what the check at the end reads.
    QList<QPointer<ListFormItemWidget>> made;

    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // This word is tested before the prefixes. Row names are capital letters, so a bare name
        // can't be mistaken for "x" or "clear".
        if (step == QLatin1String("clear")) {
            list.Clear();
        } else if (step.startsWith(QLatin1Char('+'))) {
            made.append(MakeRow(kind, step.mid(1)));
            list.AddItemWidget(made.last());
            made.last()->show();
        } else if (step.startsWith(QLatin1Char('^'))) {
            // The index is a single digit: "^1C" gives 1 from mid(1, 1) and the name C from
            // mid(2).
            made.append(MakeRow(kind, step.mid(2)));
            list.InsertItemWidget(step.mid(1, 1).toInt(), made.last());
            made.last()->show();
        } else if (step.startsWith(QLatin1Char('='))) {
            list.SetCurrentRow(step.mid(1).toInt());
        } else if (step.startsWith(QLatin1Char('-'))) {
            ListFormItemWidget* row = FindRow(&list, step.mid(1));
            // QVERIFY2 leaves the test here with the step as its message, so a misspelt name in a
            // table does not end in a null dereference.
            QVERIFY2(row, qPrintable(step));
            emit row->DeletCurrentItem();
        } else if (step.startsWith(QLatin1Char('x'))) {
            list.RemoveItemWidget(FindRow(&list, step.mid(1)));
        } else {
            ListFormItemWidget* row = FindRow(&list, step);
            QVERIFY2(row, qPrintable(step));
            QTest::mouseClick(row, Qt::LeftButton);
        }
    }

    QCOMPARE(log.Text(), emitted);
    QCOMPARE(NameOf(list.latest_selected_widget_), current);
    QString flags;
    for (ListFormItemWidget* row : list.item_widget_list_) {
        // Content rows report true at all times; counting them would give "AB" for two untouched
        // rows where the tables expect nothing.
        if (kind != Kind::Content && row->IsSelected()) {
            flags += row->objectName();
        }
    }
    // Flags are gathered in list order, which insertions change: after "^0A ^0B" it is B, A.
    // Sorting keeps the column independent of that.
    std::sort(flags.begin(), flags.end());
    QCOMPARE(flags, flagged);
    QString order;
    for (ListFormItemWidget* row : list.selected_item_widget_list_) {
        order += row->objectName();
    }
    QCOMPARE(order, ticked);

    // Removed rows are deleted; the rest stay owned by the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<ListFormItemWidget>& row : made) {
        // Both sides must agree for each row: a deleted one is null and not found in the list, a
        // kept one is alive and found. A removed row that leaks fails here, and so does a deleted
        // one still listed.
        QCOMPARE(!row.isNull(), list.item_widget_list_.contains(row.data()));
    }
}

void ListFormTest::RowsLiveInLayoutOrder()
{
    ListForm list;
    QStringList names = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (const QString& name : names) {
        list.AddItemWidget(MakeRow(Kind::Content, name));
    }
    list.InsertItemWidget(1, MakeRow(Kind::Content, QStringLiteral("D")));
    // An index past the end appends: the list has four rows at this point, so 99 puts E fifth.
    list.InsertItemWidget(99, MakeRow(Kind::Content, QStringLiteral("E")));
    QStringList in_list;
    QStringList in_layout;
    for (ListFormItemWidget* row : list.item_widget_list_) {
        in_list << row->objectName();
    }
    for (int i = 0; i < list.list_form_layout_->count(); ++i) {
        QWidget* widget = list.list_form_layout_->itemAt(i)->widget();
        // A stretch is a spacer item whose widget() is null, so it gets a name of its own in the
        // compare.
        in_layout << (widget ? widget->objectName() : QStringLiteral("stretch"));
    }
    QCOMPARE(in_list.join(QLatin1Char(',')), QStringLiteral("A,D,B,C,E"));
    // The trailing stretch stays last.
    QCOMPARE(in_layout.join(QLatin1Char(',')), QStringLiteral("A,D,B,C,E,stretch"));
    QCOMPARE(list.objectName(), QStringLiteral("ListForm"));
    QCOMPARE(list.list_form_widget_->objectName(), QStringLiteral("list_form_widget_"));
}

void ListFormTest::RowsInBoxesKeepTheirOrder()
{
    QWidget window(nullptr, Qt::WindowTransparentForInput);
    auto* layout = new QVBoxLayout(&window);
    auto* list = new ListForm(&window);
    layout->addWidget(list);
    window.resize(320, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto row = [](const QString& name) {
        ListFormItemWidget* made = MakeRow(Kind::Content, name);
        made->setFixedHeight(20);
        return made;
    };
    list->AddItemWidget(row(QStringLiteral("A")));
    list->AddItemWidget(row(QStringLiteral("B")));
    // Rows inserted together share a box widget, so a row's place in the list and its place in the
    // outer layout are no longer the same number. The inserts that follow have to get both right.
    list->InsertItemWidgets(2,
                            {row(QStringLiteral("C")), row(QStringLiteral("D")), row(QStringLiteral("E"))});
    list->InsertItemWidget(1, row(QStringLiteral("F")));
    list->InsertItemWidgets(1, {row(QStringLiteral("G")), row(QStringLiteral("H"))});
    // The list is now A,G,H,F,B,C,D,E,I, so index 6 below means D and index 5 means C.
    list->AddItemWidget(row(QStringLiteral("I")));
    // Before D, inside the box it shares with C and E.
    list->InsertItemWidget(6, row(QStringLiteral("J")));
    // Before the box of C, J, D and E, after B.
    list->InsertItemWidget(5, row(QStringLiteral("K")));
    const auto names = [&]() {
        QStringList in_list;
        for (ListFormItemWidget* item : list->item_widget_list_) {
            in_list << item->objectName();
        }
        return in_list.join(QLatin1Char(','));
    };
    // J at 6 gives A,G,H,F,B,C,J,D,E,I, and K at 5 then lands between B and C.
    QCOMPARE(names(), QStringLiteral("A,G,H,F,B,K,C,J,D,E,I"));
    // On screen in the same order, one under the other.
    const auto laid_out_in_order = [&]() {
        // Starts below zero so that a first row at y = 0 passes.
        int top = -1;
        for (ListFormItemWidget* item : list->item_widget_list_) {
            // Mapped to the common container, because the y of a row inside a box counts from the
            // top of that box.
            const int y = item->mapTo(list->list_form_widget_, QPoint(0, 0)).y();
            // Equal positions fail too, which catches rows that are shown but not laid out yet;
            // QTRY_VERIFY then tries again.
            if (!item->isVisible() || y <= top) {
                return false;
            }
            top = y;
        }
        return true;
    };
    QTRY_VERIFY(laid_out_in_order());

    // A box goes once its last row does; Clear takes the rest with their boxes.
    QPointer<QWidget> box = list->item_widget_list_.at(1)->parentWidget();
    // G must sit in a box of its own and not right in the container, or the check that the box
    // goes would prove nothing.
    QVERIFY(box && box != list->list_form_widget_);
    list->RemoveItemWidget(list->item_widget_list_.at(1));
    // The same index again on purpose: once G is gone, H has moved up to 1.
    list->RemoveItemWidget(list->item_widget_list_.at(1));
    QCOMPARE(names(), QStringLiteral("A,F,B,K,C,J,D,E,I"));
    QTRY_VERIFY(!box);
    QTRY_VERIFY(laid_out_in_order());
    QList<QPointer<ListFormItemWidget>> rows;
    for (ListFormItemWidget* item : list->item_widget_list_) {
        // Guards are taken before Clear, as the list no longer names the rows afterwards.
        rows << item;
    }
    list->Clear();
    QVERIFY(list->item_widget_list_.isEmpty());
    QTRY_VERIFY(std::all_of(rows.begin(), rows.end(),
                            [](const QPointer<ListFormItemWidget>& gone) { return !gone; }));
    // Only the trailing stretch is left, so no emptied box stays behind in the layout.
    QCOMPARE(list->list_form_layout_->count(), 1);
    list->AddItemWidget(row(QStringLiteral("L")));
    // A row added after Clear goes before that stretch and straight into the layout, without a
    // box.
    QCOMPARE(list->list_form_layout_->itemAt(0)->widget()->objectName(), QStringLiteral("L"));
}

void ListFormTest::OverlayScrollBarFollowsContent()
{
    // The bar answers the pointer's entering and leaving. The X server is
    // shared with other test programs that move the real pointer and map
    // windows, and a crossing they cause would show or hide the bar between
    // two checks: the window takes no pointer input, the test sends its own.
    QWidget window(nullptr, Qt::WindowTransparentForInput);
    auto* layout = new QVBoxLayout(&window);
    auto* list = new ListForm(&window);
    layout->addWidget(list);
    window.resize(320, 400);
    SetSuspendedScrollBar(list);
    auto* bar = list->findChild<SuspendedScrollBar*>();
    QVERIFY(bar);
    // The list's own bar is never drawn, but its range and value still drive the scrolling and the
    // overlay bar copies them.
    QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A list that fits stays without a bar, also when the pointer enters.
    list->AddItemWidget(MakeRow(Kind::Content, QStringLiteral("A")));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(list, &enter);
    QTRY_VERIFY(list->verticalScrollBar()->maximum() == 0);
    QVERIFY(!bar->isVisible());

    // Thirty rows of 40 pixels need at least 1200 in a window 400 high, so there is something to
    // scroll.
    for (int i = 0; i < 30; ++i) {
        list->AddItemWidget(MakeRow(Kind::Content, QString::number(i)));
    }
    QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
    QCOMPARE(bar->maximum(), list->verticalScrollBar()->maximum());
    // Growing past the view does not show the bar by itself, even though the pointer entered
    // earlier.
    QVERIFY(!bar->isVisible());

    // The wheel scrolls the list and shows the bar, mirrored both ways.
    const QPoint inside(50, 50);
    // An angle delta of -120 is one wheel notch towards the user, which scrolls down.
    QWheelEvent wheel(inside, list->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    QTRY_VERIFY(list->verticalScrollBar()->value() > 0);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->value(), list->verticalScrollBar()->value());
    // The other direction: moving the overlay bar has to move the list.
    bar->setValue(bar->maximum());
    QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());

    // It floats over the right edge, 4 pixels from it.
    QCOMPARE(bar->width(), 16);
    // QRect::right() is the last pixel inside. If the contents end at 299, the bar ends at 295
    // and, 16 wide, starts at 280.
    QCOMPARE(bar->geometry().right(), list->contentsRect().right() - 4);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list, &leave);
    QVERIFY(!bar->isVisible());
    // With content to scroll, entering is enough to show the bar; the same event did nothing while
    // the list fitted.
    QApplication::sendEvent(list, &enter);
    QVERIFY(bar->isVisible());

    // Emptied again: nothing to scroll, the bar hides for good.
    list->Clear();
    QTRY_COMPARE(list->verticalScrollBar()->maximum(), 0);
    QVERIFY(!bar->isVisible());
    // Entering must look at the range anew and not rely on the bar having been shown before.
    QApplication::sendEvent(list, &enter);
    QVERIFY(!bar->isVisible());
}

void ListFormTest::ClearedWhileHiddenOpensAtItsTop_data()
{
    QTest::addColumn<bool>("clears_as_it_hides");
    QTest::newRow("cleared while hidden") << false;
    // The close of a paged list's window ends the visit from its close event,
    // while the list is still shown and before it lays out again.
    QTest::newRow("cleared as it hides") << true;
}

void ListFormTest::ClearedWhileHiddenOpensAtItsTop()
{
    // A list emptied as or after its window hides and filled again before it
    // shows (a paged list ending one visit and starting the next): it opens
    // at its top, and a scroll to its end moves, as a list that pages on
    // needs to see.
    QFETCH(bool, clears_as_it_hides);
    QWidget window(nullptr, Qt::WindowTransparentForInput);
    auto* layout = new QVBoxLayout(&window);
    auto* list = new ListForm(&window);
    layout->addWidget(list);
    window.resize(320, 400);
    SetSuspendedScrollBar(list);
    const auto fill = [list] {
        for (int i = 0; i < 30; ++i)
            list->AddItemWidget(MakeRow(Kind::Content, QString::number(i)));
    };
    fill();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QScrollBar* bar = list->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    // Parks the list at its end, so that an offset left over from the first visit would be noticed
    // in the second.
    bar->setValue(bar->maximum());
    const int full_range = bar->maximum();

    if (clears_as_it_hides) {
        list->Clear();
        window.hide();
    } else {
        window.hide();
        list->Clear();
    }
    // A plain compare with no waiting: the value has to be back at 0 as soon as the list is
    // cleared and hidden, in either order.
    QCOMPARE(bar->value(), 0);
    fill();
    // Attached before the window shows again, so the count further down also includes any move
    // that showing or laying out causes.
    QSignalSpy moved(bar, &QScrollBar::valueChanged);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The same thirty rows must give the same range again; waiting for it makes sure the layout is
    // done before the position is checked.
    QTRY_COMPARE(bar->maximum(), full_range);
    QCOMPARE(bar->value(), 0);
    // The bar's value and the place of the content are separate things: a bar at 0 over content
    // still shifted up would pass the line before and fail here.
    QCOMPARE(list->list_form_widget_->geometry().top(), 0);
    bar->setValue(bar->maximum());
    // Exactly one move, from 0 to the end. Had the bar kept its old value, setValue would change
    // nothing and emit nothing.
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.first().first().toInt(), full_range);
}
