/*
 * Keeps the user's choice as a set of ids apart from the rows, because each change of the filter
 * rebuilds the rows. ShowMemberList() makes rows for the people it is given, and
 * ApplySelectedState() puts the chosen ids back onto them. Clicks on rows return from the list as
 * confirm and cancel signals, which edit the set and then refresh the select-all box. The
 * select-all box works the other way round and writes its state to the shown rows and the set in
 * one loop.
 */
#include "widgets/memberpicker/MemberPickerForm.h"

#include "common/Logging.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
#include "model/circles/MemberRules.h"
#include "widgets/SearchBar.h"
#include "widgets/StyledBackground.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/list/ListForm.h"
#include "widgets/memberpicker/MemberListParts.h"
#include "widgets/memberpicker/MemberPickerItemWidget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

// The bars, buttons and check box are value members that also get Qt parents through the layouts.
// This works because each bar is declared before the widgets it holds: members are destroyed in
// reverse order, so a button leaves its bar before the bar deletes its remaining children.
// Declared the other way round, a bar would delete a member that is destroyed again later. The
// search bar and the list are heap objects and are deleted by their parents.
MemberPickerForm::MemberPickerForm(const Looks& looks, QWidget* parent)
    : QWidget(parent), select_all_log_(looks.select_all_log)
{
    setObjectName(looks.object_name);
    setFixedSize(looks.size);
    setStyleSheet(QLatin1Char('#') + looks.object_name +
                  QStringLiteral("{background: #FFFFFF;border-radius: 8px;}"));

    search_bar_ = NewMemberSearchBar();
    connect(search_bar_, &SearchBar::textChanged, this, &MemberPickerForm::OnSearchBarTextChanged);
    close_button_.setObjectName(QStringLiteral("close_button_"));
    close_button_.setCursor(Qt::PointingHandCursor);
    close_button_.setFocusPolicy(Qt::NoFocus);
    if (looks.text_close_button) {
        close_button_.setFixedSize(36, 24);
        close_button_.setText(QStringLiteral("取消"));
        close_button_.setStyleSheet(QStringLiteral("border: 0px;font-family:") + kUiFontFamily +
                                    QStringLiteral(";color:#738DBA;font-size:18px;"));
    } else {
        SetUpCloseIconButton(&close_button_);
    }
    connect(&close_button_, &QPushButton::clicked, this, &MemberPickerForm::OnCloseFormButtonClicked);
    auto* top = new QHBoxLayout(&top_bar_);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(search_bar_);
    top->addSpacing(48);
    top->addWidget(&close_button_);

    member_list_ = NewMemberList();
    connect(member_list_, &ListForm::ConfirmSelectItem, this, &MemberPickerForm::OnConfirmSelectItem);
    connect(member_list_, &ListForm::CancelSelectItem, this, &MemberPickerForm::OnCancelSelectItem);

    select_all_box_.setObjectName(QStringLiteral("select_all_box_"));
    select_all_box_.setFixedHeight(21);
    select_all_box_.setCursor(Qt::PointingHandCursor);
    select_all_box_.setChecked(false);
    select_all_box_.setText(QStringLiteral("全选"));
    select_all_box_.setStyleSheet(kCheckBoxEnabledStyle);
    // Connected to clicked, not toggled: setChecked() does not emit clicked, so
    // UpdateAllSelectedCheckBox() can refresh the box without ticking or unticking rows.
    connect(&select_all_box_, &QCheckBox::clicked, this, &MemberPickerForm::OnSelectAllButtonClicked);
    confirm_button_.setObjectName(QStringLiteral("confirm_button_"));
    confirm_button_.setFixedSize(88, 40);
    confirm_button_.setFocusPolicy(Qt::NoFocus);
    confirm_button_.setCursor(Qt::PointingHandCursor);
    confirm_button_.setText(QStringLiteral("确定"));
    confirm_button_.setStyleSheet(QStringLiteral("QPushButton{font-size: 18px;font-family: ") +
                                  kUiFontFamily +
                                  QStringLiteral(";border-radius: 8px;color: #FFFFFF;background: #216AE9;}"
                                                 "QPushButton::hover{background:#1556C7;}"));
    connect(&confirm_button_, &QPushButton::clicked, this,
            &MemberPickerForm::OnConfirmSelectMemberButtonClicked);
    auto* bottom = new QHBoxLayout(&bottom_bar_);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addWidget(&select_all_box_);
    bottom->addStretch();
    bottom->addWidget(&confirm_button_);

    if (looks.fixed_bars) {
        top_bar_.setFixedSize(578, 48);
        bottom_bar_.setFixedSize(578, 40);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(looks.margins);
    layout->addWidget(&top_bar_);
    layout->addSpacing(24);
    layout->addWidget(member_list_);
    layout->addSpacing(24);
    layout->addWidget(&bottom_bar_);
}

MemberPickerForm::~MemberPickerForm() = default;

void MemberPickerForm::paintEvent(QPaintEvent*)
{
    // A QWidget subclass with its own meta-object does not draw a style-sheet background by
    // itself, so the white rounded card is painted here.
    PaintStyledBackground(this);
}

void MemberPickerForm::SetSelectAllEnabled(bool enabled)
{
    select_all_box_.setEnabled(enabled);
    select_all_box_.setStyleSheet(enabled ? kCheckBoxEnabledStyle : kCheckBoxDisabledStyle);
}

void MemberPickerForm::ShowMemberList(const QVector<VLGroupMember>& people)
{
    // The old rows go first; their ticks are not lost, since the choice lives in selected_ids_.
    member_list_->Clear();
    for (const VLGroupMember& person : people) {
        member_list_->AddItemWidget(NewMemberRow(person), 0, Qt::AlignTop);
    }
    SetSelectAllEnabled(!people.isEmpty());
    // With nobody to show, the choice and the tick of the select-all box stay as they were, so a
    // filter that matches no one costs the user nothing.
    if (!people.isEmpty()) {
        ApplySelectedState();
    }
}

MemberPickerItemWidget* MemberPickerForm::NewMemberRow(const VLGroupMember& member)
{
    return new MemberPickerItemWidget(member);
}

void MemberPickerForm::ApplySelectedState()
{
    // Collected from members_ rather than from the rows, so that a chosen person hidden by the
    // filter is not dropped. With members 1, 2 and 3, a choice of {2, 9} and only row 1 shown, the
    // set becomes {2} and no row is ticked.
    QSet<int> all_ids;
    for (const VLGroupMember& member : qAsConst(members_)) {
        all_ids.insert(member.id);
    }
    // Runs before the intersection, so ids that a subclass adds are cut down to the known members
    // as well.
    AdjustSelectedIds(all_ids);
    selected_ids_.intersect(all_ids);
    // A copy of the list, so the loop stays valid whatever the slots run by clicked do to the
    // original. If they answer with ConfirmSelectItem, inserting an id that is already in the set
    // changes nothing.
    const QList<ListFormItemWidget*> rows = member_list_->item_widget_list_;
    for (ListFormItemWidget* item : rows) {
        auto* row = static_cast<MemberPickerItemWidget*>(item);
        if (selected_ids_.contains(row->member().id)) {
            row->SetSelected(true);
            // So the list records the row as ticked, as a click would.
            emit row->clicked(false);
        }
    }
    UpdateAllSelectedCheckBox();
}

void MemberPickerForm::UpdateAllSelectedCheckBox()
{
    const QList<ListFormItemWidget*>& rows = member_list_->item_widget_list_;
    // An empty list counts as not all selected. Otherwise a single unticked row is enough to clear
    // the box: ticked, ticked, unticked gives true, true, false.
    bool all = !rows.isEmpty();
    for (const ListFormItemWidget* row : rows) {
        all = all && row->IsSelected();
    }
    select_all_box_.setChecked(all);
}

void MemberPickerForm::LogSelectedRows(bool with_count) const
{
    qCDebug(lcWidgets) << "------------------begin------------------------";
    // Reads the list's ticked rows, in the order they were ticked, and not selected_ids_, which
    // also holds chosen people whom the filter hides.
    const QList<ListFormItemWidget*>& ticked = member_list_->selected_item_widget_list_;
    if (with_count) {
        qCDebug(lcWidgets) << ticked.size();
    }
    for (const ListFormItemWidget* item : ticked) {
        const VLGroupMember& member = static_cast<const MemberPickerItemWidget*>(item)->member();
        qCDebug(lcWidgets) << member.id << member.nickname;
    }
    qCDebug(lcWidgets) << "------------------end------------------------";
}

void MemberPickerForm::OnConfirmSelectItem(ListFormItemWidget* target_widget)
{
    // The cast relies on the rows coming from NewMemberRow(), which returns a
    // MemberPickerItemWidget; a row of another type must not be added to this list.
    selected_ids_.insert(static_cast<MemberPickerItemWidget*>(target_widget)->member().id);
    UpdateAllSelectedCheckBox();
    LogSelectedRows(true);
}

void MemberPickerForm::OnCancelSelectItem(ListFormItemWidget* target_widget)
{
    // Unticking has to reach the set too, or the next rebuild of the rows would tick this person
    // again.
    selected_ids_.remove(static_cast<MemberPickerItemWidget*>(target_widget)->member().id);
    UpdateAllSelectedCheckBox();
    LogSelectedRows(false);
}

void MemberPickerForm::OnSelectAllButtonClicked()
{
    qCDebug(lcWidgets).noquote() << select_all_log_;
    // The click has toggled the box already.
    if (select_all_box_.isChecked()) {
        SetAllItemsSelected(true);
        select_all_box_.setChecked(true);
        qCDebug(lcWidgets) << "selected all !";
    } else {
        SetAllItemsSelected(false);
        select_all_box_.setChecked(false);
        qCDebug(lcWidgets) << "cancel selected all !";
    }
}

void MemberPickerForm::SetAllItemsSelected(bool selected)
{
    // qAsConst keeps the range loop from detaching the implicitly shared list.
    for (ListFormItemWidget* item : qAsConst(member_list_->item_widget_list_)) {
        auto* row = static_cast<MemberPickerItemWidget*>(item);
        // SetSelected() emits no clicked, so the set is updated here by hand. With 5 chosen but
        // hidden and rows 2 and 3 shown, ticking gives {2, 3, 5} and unticking leaves {5}.
        row->SetSelected(selected);
        if (selected) {
            selected_ids_.insert(row->member().id);
        } else {
            selected_ids_.remove(row->member().id);
        }
    }
}

void MemberPickerForm::OnSearchBarTextChanged(QString text)
{
    // Filters the full members_ each time, not the rows now shown, so shortening the text brings
    // people back.
    ShowMemberList(member_rules::FilterByName(members_, text));
}

void MemberPickerForm::ClearSearchText()
{
    search_bar_->line_edit()->clear();
}

void MemberPickerForm::ResetForm()
{
    // The order matters. Clearing a non-empty search text runs OnSearchBarTextChanged(), which
    // rebuilds the rows from members_; as members_ is empty by then, no row returns. That same
    // path disables the select-all box, so it is enabled again last.
    selected_ids_.clear();
    member_list_->Clear();
    members_.clear();
    ClearSearchText();
    select_all_box_.setChecked(false);
    SetSelectAllEnabled(true);
}
