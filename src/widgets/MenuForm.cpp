/*
 * Shows actions as styled buttons in a rounded, shadowed box instead of QMenu's own item list. The
 * constructor takes the actions over, gives each button its entry's index as id and fixes the
 * size; a click leads through that id back to the action. The picture of what lies beneath is
 * taken on each show and painted behind the box.
 */
#include "widgets/MenuForm.h"

#include "common/constants/AppConstants.h"
#include "widgets/Backdrop.h"

#include <QAction>
#include <QGraphicsDropShadowEffect>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString EntryStyle(int style)
{
    // Zero is the ordinary look; any other value, negative ones included, gives the red one.
    const bool warning = style != 0;
    return QStringLiteral("QPushButton{font-family: ") + kUiFontFamily +
           QStringLiteral(
               ";background: transparent;text-align: left;padding-left: 12px;font-size: 16px;"
               "border-radius: 8px;color: ") +
           (warning ? QStringLiteral("#BA293B") : QStringLiteral("#666666")) +
           QStringLiteral(";}QPushButton::hover{background: #F2F2F3;color: ") +
           (warning ? QStringLiteral("#B30A1F") : QStringLiteral("#333333")) + QStringLiteral(";}");
}

}  // namespace

MenuForm::MenuForm(const QList<QPair<QAction*, int>>& entries, QWidget* parent) : QMenu(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setObjectName(QStringLiteral("MemberMenuForm"));
    setStyleSheet(QStringLiteral("#MemberMenuForm{background: transparent;}"));

    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(12, 12, 12, 12);
    inner->setSpacing(0);
    for (const auto& entry : entries) {
        QAction* action = entry.first;
        // Only the parent is set: the menu deletes the action with itself, but QMenu doesn't list
        // it as an item.
        action->setParent(this);
        auto* button = new QPushButton(action->text());
        button->setFixedSize(128, 43);
        button->setStyleSheet(EntryStyle(entry.second));
        // The size before the append is the entry's index, so ids run from 0 in step with the
        // list.
        button_group_.addButton(button, entries_.size());
        entries_.append(entry);
        inner->addWidget(button);
    }

    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("button_widget"));
    box->setStyleSheet(QStringLiteral("#button_widget{border-radius: 8px;background: #FFFFFF;}"));
    box->setLayout(inner);
    auto* shadow = new QGraphicsDropShadowEffect(box);
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(0, 0, 0, 51));
    box->setGraphicsEffect(shadow);

    auto* outer = new QVBoxLayout(this);
    // These margins leave room for the shadow, which would be cut off at the window's edge.
    outer->setContentsMargins(18, 12, 18, 20);
    outer->setSpacing(0);
    outer->addWidget(box);
    // Three entries give a width of 128 + 24 + 36 = 188 and a height of 3 * 43 + 24 + 32 = 185.
    setFixedSize(outer->sizeHint());

    connect(&button_group_, &QButtonGroup::idClicked, this, &MenuForm::OnButtonClicked);
}

QSize MenuForm::sizeHint() const
{
    // QMenu would compute its size from its own items, and it has none; the fixed size set in the
    // constructor is also the minimum size.
    return minimumSize();
}

void MenuForm::TakeBackdrop()
{
    const QRect area(pos(), size());
    backdrop_ = GrabBeneath(area, WindowBeneath(this, area), screen());
}

void MenuForm::showEvent(QShowEvent* event)
{
    TakeBackdrop();
    QMenu::showEvent(event);
}

void MenuForm::paintEvent(QPaintEvent*)
{
    // QMenu's painting is left out, so no menu panel covers the picture; the box paints itself as
    // a child.
    PaintBackdrop(this, backdrop_);
}

void MenuForm::OnButtonClicked(int id)
{
    // The range check keeps at() within the list, as an index outside it isn't allowed there.
    if (id >= 0 && id < entries_.size()) {
        entries_.at(id).first->trigger();
    }
}
