/*
 * Collects people by phone number on the left, shows the chosen ones above the current members on
 * the right, and sends them as one import. import_member_list_ and import_phone_list_ hold what is
 * listed, selected_member_list_ and chosen_rows_ what is chosen; the choice outlives the listing,
 * so several numbers can be gathered one after another. Choose and Unchoose change the choice, and
 * their callers then update count and checkbox. A member load and an import are matched by their
 * reply pointers and a sheet's listing by a number, so that late results are dropped; UpdateEntry
 * derives from this state which controls are usable.
 */
#include "organization/ImportMemberForm.h"

#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/StyleSheets.h"
#include "common/constants/UiTexts.h"
#include "model/OrgMemberRules.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "organization/ImportMemberItemWidget.h"
#include "organization/MemberItemWidget.h"
#include "organization/OrgFormLooks.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/SearchBar.h"
#include "widgets/StyledBackground.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/list/ListForm.h"
#include "widgets/list/ListFormCustomWidget.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using org_form::FontSheet;

namespace {

// How long one turn of the event loop lists a sheet's rows: the first
// thousands come in short slices, the rest of a long sheet in longer ones,
// which cost fewer turns.
constexpr int kListingSliceMs = 20;
constexpr int kLongListingSliceMs = 40;
// Compared with the first row of a slice: one that starts at row 1999 runs 20 ms, one that starts
// at row 2000 runs 40 ms.
constexpr int kShortListingRows = 2000;

ListForm* NewMemberList(QWidget* parent)
{
    auto* list = new ListForm(parent);
    list->setFrameShape(QFrame::NoFrame);
    list->list_form_layout_->setSpacing(0);
    list->list_form_layout_->setContentsMargins(0, 0, 0, 0);
    list->list_form_widget_->setStyleSheet(QStringLiteral("#list_form_widget_{background: #F5F5F5;}"));
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    SetSuspendedScrollBar(list);
    return list;
}

ListFormCustomWidget* NewMemberTitleRow()
{
    auto* row = new ListFormCustomWidget;
    row->setObjectName(QStringLiteral("org_member_title_widget_"));
    // 12 pixels of space, the 1-pixel line, 24 of space, the 19-pixel title and 4 more make up the
    // 60; a change to one needs a change here.
    row->setFixedHeight(60);
    auto* line = new QWidget(row);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
    auto* line_layout = new QHBoxLayout;
    line_layout->setContentsMargins(0, 0, 0, 0);
    line_layout->setSpacing(0);
    line_layout->addWidget(line);
    line_layout->addSpacing(24);
    auto* title = new QLabel(kTextCurrentOrgMembers, row);
    title->setFixedHeight(19);
    title->setStyleSheet(FontSheet(QStringLiteral(";font-size: 14px;color: #999999;")));
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(12);
    layout->addLayout(line_layout);
    layout->addSpacing(24);
    layout->addWidget(title);
    layout->addSpacing(4);
    layout->addStretch();
    return row;
}

// The first row of each phone among the rows of type Row.
template <typename Row>
QHash<QString, Row*> FirstRowsByPhone(const ListForm* list)
{
    // One pass over the list serves a whole answer, instead of a search for each phone. Rows of
    // another type, such as the count and the title, fail the cast and are skipped.
    QHash<QString, Row*> rows;
    for (ListFormItemWidget* item : list->item_widget_list_) {
        auto* row = qobject_cast<Row*>(item);
        // In the selected list the chosen people come before the current members, so a phone found
        // in both parts yields the chosen row.
        if (row && !rows.contains(row->member().phone)) {
            rows.insert(row->member().phone, row);
        }
    }
    return rows;
}

}  // namespace

ImportMemberForm::ImportMemberForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ImportMemberForm"));
    setStyleSheet(QStringLiteral("#ImportMemberForm{background:#F5F5F5;}"));
    BuildLeftHalf();
    BuildRightHalf();
    // The lists' rows, not the lists: they still scroll.
    import_lock_.Add(import_member_list_form_->list_form_widget_);
    import_lock_.Add(selected_member_list_form_->list_form_widget_);

    auto* separator = new QWidget(this);
    separator->setFixedWidth(1);
    separator->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
    auto* separator_column = new QVBoxLayout;
    separator_column->setContentsMargins(0, 32, 0, 92);
    separator_column->addWidget(separator);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The halves share the width 65 to 35, until the right one reaches its minimum of 197 pixels.
    layout->addWidget(left_widget_, 65);
    layout->addLayout(separator_column);
    layout->addWidget(right_widget_, 35);
}

ImportMemberForm::~ImportMemberForm() = default;

void ImportMemberForm::BuildLeftHalf()
{
    left_widget_ = new QWidget(this);

    cellphone_number_search_bar_ = new SearchBar(16, 0, 40, 8, QStringLiteral("#F0F0F0"), left_widget_);
    cellphone_number_search_bar_->setObjectName(QStringLiteral("cellphone_number_search_bar_"));
    QLineEdit* number_edit = cellphone_number_search_bar_->line_edit();
    number_edit->setMaxLength(13);
    number_edit->setPlaceholderText(kTextImportPhonePlaceholder);
    // Digits, and the spaces the form itself puts between their groups.
    number_edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), number_edit));
    auto* number_row = new QHBoxLayout;
    number_row->setContentsMargins(0, 0, 0, 0);
    number_row->setSpacing(0);
    number_row->addWidget(cellphone_number_search_bar_);
    number_row->addSpacing(32);

    import_member_list_form_ = NewMemberList(left_widget_);
    import_member_list_form_->setObjectName(QStringLiteral("import_member_list_form_"));

    // This bar and list_operation_widget_ take turns under the list. Both are 48 pixels high, so
    // the list keeps its size when ShowListedState swaps them.
    batch_import_widget_ = new QWidget(left_widget_);
    batch_import_widget_->setObjectName(QStringLiteral("batch_import_widget_"));
    batch_import_widget_->setFixedHeight(48);
    batch_import_button_ = new QPushButton(kTextImportFromFile, batch_import_widget_);
    batch_import_button_->setObjectName(QStringLiteral("batch_import_button_"));
    batch_import_button_->setFixedSize(130, 48);
    batch_import_button_->setCursor(Qt::PointingHandCursor);
    batch_import_button_->setFocusPolicy(Qt::NoFocus);
    batch_import_button_->setStyleSheet(FontSheet(
        QStringLiteral(";font-size: 16px;color: #526C98;border: 1px solid #738DBA;border-radius: 8px;"
                       "background:transparent;padding-left:16px;padding-right:16px;")));
    download_template_button_ = new QPushButton(QStringLiteral("下载模板文件"), batch_import_widget_);
    download_template_button_->setObjectName(QStringLiteral("download_template_button_"));
    download_template_button_->setCursor(Qt::PointingHandCursor);
    download_template_button_->setStyleSheet(
        QStringLiteral("QPushButton {") +
        FontSheet(QStringLiteral(";font-size: 14px;border: 0px;text-decoration: underline;color: #216AE9;"
                                 "background: transparent;}")));
    auto* batch_layout = new QHBoxLayout(batch_import_widget_);
    batch_layout->setContentsMargins(0, 0, 0, 0);
    batch_layout->setSpacing(0);
    batch_layout->addWidget(batch_import_button_);
    batch_layout->addSpacing(16);
    batch_layout->addWidget(download_template_button_);
    batch_layout->addStretch();

    list_operation_widget_ = new QWidget(left_widget_);
    list_operation_widget_->setObjectName(QStringLiteral("list_operation_widget_"));
    list_operation_widget_->setFixedHeight(48);
    clear_import_member_list_button_ = new QPushButton(kTextClearList, list_operation_widget_);
    clear_import_member_list_button_->setObjectName(QStringLiteral("clear_import_member_list_button_"));
    clear_import_member_list_button_->setFixedHeight(48);
    clear_import_member_list_button_->setCursor(Qt::PointingHandCursor);
    clear_import_member_list_button_->setFocusPolicy(Qt::NoFocus);
    clear_import_member_list_button_->setStyleSheet(FontSheet(
        QStringLiteral(";font-size: 16px;color: #D0021B;border: 1px solid #D0021B;border-radius: 8px;"
                       "background:transparent;padding-left:16px;padding-right:16px;")));
    select_all_member_button_ = new QCheckBox(QStringLiteral("全选"), list_operation_widget_);
    select_all_member_button_->setObjectName(QStringLiteral("select_all_member_button_"));
    select_all_member_button_->setLayoutDirection(Qt::RightToLeft);
    select_all_member_button_->setCursor(Qt::PointingHandCursor);
    select_all_member_button_->setStyleSheet(kCheckBoxEnabledStyle);
    auto* operation_layout = new QHBoxLayout(list_operation_widget_);
    operation_layout->setContentsMargins(0, 0, 0, 0);
    operation_layout->setSpacing(0);
    operation_layout->addWidget(clear_import_member_list_button_);
    operation_layout->addStretch();
    operation_layout->addWidget(select_all_member_button_, 0, Qt::AlignRight);
    operation_layout->addSpacing(32);
    // An empty list has nothing to clear or choose, so the file import bar is the one shown first.
    list_operation_widget_->hide();

    auto* layout = new QVBoxLayout(left_widget_);
    layout->setSpacing(16);
    layout->setContentsMargins(64, 32, 16, 32);
    layout->addLayout(number_row);
    layout->addWidget(import_member_list_form_);
    layout->addWidget(batch_import_widget_);
    layout->addWidget(list_operation_widget_);

    connect(cellphone_number_search_bar_, &SearchBar::textChanged, this,
            &ImportMemberForm::OnCellphoneNumberTextChanged);
    connect(import_member_list_form_, &ListForm::ConfirmSelectItem, this,
            &ImportMemberForm::OnConfirmSelectItem);
    connect(import_member_list_form_, &ListForm::CancelSelectItem, this,
            &ImportMemberForm::OnCancelSelectItem);
    connect(batch_import_button_, &QPushButton::clicked, this, &ImportMemberForm::OnBatchImportButtonClicked);
    connect(download_template_button_, &QPushButton::clicked, this,
            &ImportMemberForm::OnDownloadTemplateButtonClicked);
    connect(clear_import_member_list_button_, &QPushButton::clicked, this,
            &ImportMemberForm::OnClearImportMemberListButtonClicked);
    // clicked and not toggled: CheckSelectAllButtonState sets the box from code, which emits no
    // clicked, so correcting the box does not choose or release anybody.
    connect(select_all_member_button_, &QCheckBox::clicked, this,
            &ImportMemberForm::OnSelectAllMemberButtonClicked);
}

void ImportMemberForm::BuildRightHalf()
{
    right_widget_ = new QWidget(this);
    right_widget_->setMinimumWidth(197);
    selected_member_list_form_ = NewMemberList(right_widget_);
    selected_member_list_form_->setObjectName(QStringLiteral("selected_member_list_form_"));
    import_member_button_ = new QPushButton(kTextConfirmImport, right_widget_);
    import_member_button_->setObjectName(QStringLiteral("import_member_button_"));
    import_member_button_->setFixedHeight(48);
    import_member_button_->setCursor(Qt::PointingHandCursor);
    import_member_button_->setFocusPolicy(Qt::NoFocus);
    // Choose enables the button with the first person and UpdateSelectedCount disables it after
    // the last.
    import_member_button_->setEnabled(false);
    import_member_button_->setStyleSheet(
        QStringLiteral("QPushButton{font-size: 16px;") +
        FontSheet(QStringLiteral(";font-weight: bold;border-radius: 8px;background: #216AE9;}"
                                 "QPushButton::disabled{color: #90B4F4;}QPushButton::enabled{color: #FFFFFF;}"
                                 "QPushButton::hover{background:#1556C7;}")));
    auto* button_row = new QHBoxLayout;
    button_row->setContentsMargins(0, 0, 0, 0);
    button_row->setSpacing(0);
    button_row->addWidget(import_member_button_);
    button_row->addSpacing(24);

    auto* layout = new QVBoxLayout(right_widget_);
    layout->setSpacing(16);
    layout->setContentsMargins(36, 32, 40, 32);
    layout->addWidget(selected_member_list_form_);
    layout->addLayout(button_row);

    connect(import_member_button_, &QPushButton::clicked, this,
            &ImportMemberForm::OnImportMemberButtonClicked);
}

// organization_ has to be set before the form is shown, because the member request takes its id
// from there. The request follows Reset, which empties the lists the answer fills.
void ImportMemberForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Reset();
    GetOrgMemberList();
    emit SignalForwarder::instance()->ShowDownloadTemplateTipForm();
}

void ImportMemberForm::Reset()
{
    cellphone_number_search_bar_->line_edit()->clear();
    import_member_list_form_->Clear();
    ShowListedState(false);
    selected_member_list_form_->Clear();
    // These point to rows of the list just cleared, and later code takes a non-null title pointer
    // for a row still in the list.
    selected_count_widget_ = nullptr;
    selected_count_label_ = nullptr;
    org_member_title_widget_ = nullptr;
    import_member_button_->setEnabled(false);
    import_member_list_.clear();
    import_phone_list_.clear();
    selected_member_list_.clear();
    chosen_rows_.clear();
    org_member_list_.clear();
    org_phone_list_.clear();
    import_reply_ = nullptr;
    sheet_read_.Forget();
    // A slice already queued carries the old number: with listing 4 queued and listing_ now 5,
    // ListMoreRows is not called again.
    ++listing_;
    reading_sheet_ = false;
    UpdateEntry();
}

void ImportMemberForm::GetOrgMemberList()
{
    QNetworkReply* reply = NetworkManager::instance()->GetOrgMemberList(organization_.id);
    member_list_reply_ = reply;
    // Entry is closed while the members load, because NewImportRow needs them to tell who is in
    // the organisation already.
    UpdateEntry();
    connect(reply, &QNetworkReply::finished, this, &ImportMemberForm::OnGetOrgMemberListRequestFinished);
}

// Turns the state of the requests into usable controls, so it has to be called after a change of
// member_list_reply_, import_reply_ or reading_sheet_. A running member load closes the number box
// and the file button, yet leaves clearing and choosing open; a sheet or an import closes all of
// them.
void ImportMemberForm::UpdateEntry()
{
    const bool importing = import_reply_;
    import_lock_.SetLocked(importing);
    const bool enabled = !member_list_reply_ && !reading_sheet_ && !importing;
    cellphone_number_search_bar_->line_edit()->setEnabled(enabled);
    batch_import_button_->setEnabled(enabled);
    batch_import_button_->setText(reading_sheet_ ? kTextLoading : kTextImportFromFile);
    // Clearing the list or choosing all waits for a sheet's rows.
    list_operation_widget_->setEnabled(!reading_sheet_ && !importing);
}

void ImportMemberForm::ShowListedState(bool listed)
{
    batch_import_widget_->setVisible(!listed);
    list_operation_widget_->setVisible(listed);
}

void ImportMemberForm::OnGetOrgMemberListRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    // Only the answer for the organisation shown now counts.
    if (!reply || reply.get() != member_list_reply_) {
        return;
    }
    member_list_reply_ = nullptr;
    UpdateEntry();
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::ShowToast(QStringLiteral("成员加载失败，请重新尝试"));
        return;
    }
    // The chosen people stay; the current members below them are rebuilt.
    if (org_member_title_widget_) {
        const int title = selected_member_list_form_->item_widget_list_.indexOf(org_member_title_widget_);
        // mid copies the title and the rows after it, since RemoveItemWidget changes the list
        // being walked. With a count row, two chosen people, the title and five members, title is
        // 3 and six rows go.
        const QList<ListFormItemWidget*> rows = selected_member_list_form_->item_widget_list_.mid(title);
        for (ListFormItemWidget* row : rows) {
            selected_member_list_form_->RemoveItemWidget(row);
        }
    }
    org_member_list_.clear();
    org_phone_list_.clear();
    for (const QJsonValue& value : QJsonDocument::fromJson(reply->readAll()).array()) {
        const VLOrgMember member(value.toObject());
        org_member_list_.insert(member.phone, member);
        // prepend turns the order round: the last member of the answer is listed first.
        org_phone_list_.prepend(member.phone);
    }
    org_member_title_widget_ = NewMemberTitleRow();
    selected_member_list_form_->AddItemWidget(org_member_title_widget_, 0, Qt::AlignTop);
    for (const QString& phone : qAsConst(org_phone_list_)) {
        selected_member_list_form_->AddItemWidget(new MemberItemWidget(org_member_list_.value(phone), false),
                                                  0, Qt::AlignTop);
    }
}

void ImportMemberForm::OnCellphoneNumberTextChanged(QString text)
{
    const QString grouped = org_members::GroupedPhoneText(text);
    QLineEdit* edit = cellphone_number_search_bar_->line_edit();
    // setText emits textChanged at once, so the nested call works with the grouped text while this
    // one ends. The text must come out unchanged when grouped a second time, or the calls would
    // not stop.
    if (grouped != edit->text()) {
        // The box reports the grouped text again, and that call goes on.
        edit->setText(grouped);
        return;
    }
    const QString phone = org_members::PhoneOfGroupedText(grouped);
    // No phone can be read from the text yet: the rows on the left stay as they are while the user
    // types.
    if (phone.isEmpty()) {
        return;
    }
    // A number replaces whatever was listed before, also a sheet's rows; the people already chosen
    // are not touched.
    ClearImportList();
    ShowListedState(true);
    // The person is listed at once under a placeholder name, and LookUp's answer replaces it. The
    // entry must be in the map before NewImportRow, which reads it from there.
    import_member_list_.insert(phone, VLOrgMember(phone, org_members::PlaceholderName(phone), QString()));
    import_phone_list_.append(phone);
    import_member_list_form_->AddItemWidget(NewImportRow(phone), 0, Qt::AlignTop);
    CheckSelectAllButtonState();
    LookUp({phone});
}

// Rows, map and order go together, as ListMoreRows and CheckSelectAllButtonState take the
// containers for what is on display.
void ImportMemberForm::ClearImportList()
{
    import_member_list_form_->Clear();
    import_member_list_.clear();
    import_phone_list_.clear();
}

// Somebody already in the organisation gets a disabled row that choose cannot tick: false || (true
// && false) is false. The row just shows the choice; the caller records it through Choose.
ImportMemberItemWidget* ImportMemberForm::NewImportRow(const QString& phone, bool choose) const
{
    const bool enabled = !org_member_list_.contains(phone);
    return new ImportMemberItemWidget(import_member_list_.value(phone), enabled,
                                      selected_member_list_.contains(phone) || (choose && enabled));
}

// These replies are not kept in a member, so several look-ups may run side by side. Their answers
// are keyed by phone, and the finish slot checks each phone against the current listing.
void ImportMemberForm::LookUp(const QStringList& phones)
{
    QNetworkReply* reply = NetworkManager::instance()->GetOrgMemberInfoByPhone(phones);
    connect(reply, &QNetworkReply::finished, this,
            &ImportMemberForm::OnGetOrgMemberInfoByPhoneRequestFinished);
}

// Expects import_member_list_ and import_phone_list_ to hold the sheet's people already. One
// look-up covers all their phones, while the rows are built in slices, so the answer may arrive
// before the last row exists.
void ImportMemberForm::ShowImportMemberList()
{
    LookUp(import_member_list_.keys());
    const quint64 listing = ++listing_;
    reading_sheet_ = true;
    UpdateEntry();
    ListMoreRows(listing, 0);
}

void ImportMemberForm::ListMoreRows(quint64 listing, int next)
{
    // A slice of rows per turn of the event loop, so that the window goes on
    // while thousands are listed; each list takes the slice's rows at once.
    QElapsedTimer slice;
    slice.start();
    const int slice_ms = next < kShortListingRows ? kListingSliceMs : kLongListingSliceMs;
    QList<ListFormItemWidget*> rows;
    QList<ListFormItemWidget*> chosen;
    // The clock is read before each row, so a slice can overrun by the time of one row.
    while (next < import_phone_list_.size() && slice.elapsed() < slice_ms) {
        auto* row = NewImportRow(import_phone_list_.at(next++), true);
        rows.append(row);
        if (row->IsEnabled()) {
            Choose(row->member(), &chosen);
        }
    }
    import_member_list_form_->InsertItemWidgets(import_member_list_form_->item_widget_list_.size(), rows,
                                                Qt::AlignTop);
    ListChosenRows(chosen);
    if (next < import_phone_list_.size()) {
        // With this as the context, the queued call is dropped if the form is deleted; next
        // travels by value and tells the next slice where to start.
        QTimer::singleShot(0, this, [this, listing, next]() {
            // A reset or another sheet ended this listing.
            if (listing == listing_) {
                ListMoreRows(listing, next);
            }
        });
        return;
    }
    reading_sheet_ = false;
    UpdateEntry();
    // Choose left the import button off during the listing, so it is enabled here, once the whole
    // sheet is in. With nobody chosen there is no count label, and UpdateSelectedCount must not be
    // called.
    if (!selected_member_list_.isEmpty()) {
        UpdateSelectedCount(selected_member_list_.size());
        import_member_button_->setEnabled(!import_reply_);
    }
    CheckSelectAllButtonState();
    LogSelectedMembers();
}

void ImportMemberForm::OnGetOrgMemberInfoByPhoneRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply) {
        return;
    }
    qCDebug(lcOrganization) << "ImportMemberForm::OnGetOrgMemberInfoByPhoneRequestFinished";
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::ShowToast(QStringLiteral("成员信息加载失败，请重新尝试"));
        return;
    }
    const QJsonObject people = QJsonDocument::fromJson(reply->readAll()).object();
    // An answer that is empty or no JSON object leaves the placeholder names in place.
    if (people.isEmpty()) {
        return;
    }
    // The first row of each phone in either list; a sheet lists thousands.
    const QHash<QString, ImportMemberItemWidget*> import_rows =
        FirstRowsByPhone<ImportMemberItemWidget>(import_member_list_form_);
    const QHash<QString, MemberItemWidget*> selection_rows =
        FirstRowsByPhone<MemberItemWidget>(selected_member_list_form_);
    for (auto it = people.constBegin(); it != people.constEnd(); ++it) {
        const QString phone = it.key();
        // A person listed no more since the look-up was sent stays unlisted.
        if (!import_member_list_.contains(phone)) {
            continue;
        }
        const QJsonObject person = it.value().toObject();
        QString name = person.value(QLatin1String("nickname")).toString();
        // A current member keeps the name used in the organisation; the nickname serves the
        // others.
        if (org_member_list_.contains(phone)) {
            name = org_member_list_.value(phone).name;
        }
        const VLOrgMember entry(phone, name, person.value(QLatin1String("portrait_qc")).toString());
        // The map is updated along with the rows, since a row still to be listed takes its name
        // from it.
        import_member_list_.insert(phone, entry);
        if (ImportMemberItemWidget* row = import_rows.value(phone)) {
            row->UpdateMember(entry);
        }
        if (MemberItemWidget* row = selection_rows.value(phone)) {
            row->UpdateMember(entry);
        }
    }
}

// Null has two causes: the widget is no import row, which passes silently, or the person is in the
// organisation already, which the user is told. Callers need not tell them apart.
ImportMemberItemWidget* ImportMemberForm::ChoosableRow(ListFormItemWidget* target_widget) const
{
    auto* row = qobject_cast<ImportMemberItemWidget*>(target_widget);
    if (row && !row->IsEnabled()) {
        // The list that asked goes on with the row after this slot.
        MessageBoxForm::PostToast(QStringLiteral("该用户已在机构中"));
        qCDebug(lcOrganization) << "this item is disabled!";
        return nullptr;
    }
    return row;
}

void ImportMemberForm::OnConfirmSelectItem(ListFormItemWidget* target_widget)
{
    ImportMemberItemWidget* row = ChoosableRow(target_widget);
    if (!row) {
        return;
    }
    qCDebug(lcOrganization) << "ImportMemberForm::OnConfirmSelectItem" << row->member().name
                            << row->member().phone;
    // False means the phone was chosen already, so count, box and button are right as they stand.
    if (!Choose(row->member())) {
        qCDebug(lcOrganization) << row->member().phone << row->member().name << " has been selected!";
        return;
    }
    UpdateSelectedCount(selected_member_list_.size());
    CheckSelectAllButtonState();
    LogSelectedMembers();
}

void ImportMemberForm::OnCancelSelectItem(ListFormItemWidget* target_widget)
{
    ImportMemberItemWidget* row = ChoosableRow(target_widget);
    if (!row) {
        return;
    }
    const QString phone = row->member().phone;
    qCDebug(lcOrganization) << "ImportMemberForm::OnCancelSelectItem" << row->member().name << phone;
    if (Unchoose(phone)) {
        // The size reaches 0 when the last person goes, and then the count row goes too. Nothing
        // is updated if the phone was not chosen, as the count row might not exist.
        UpdateSelectedCount(selected_member_list_.size());
        CheckSelectAllButtonState();
    }
    LogSelectedMembers();
}

// The phone is the identity: a second choice of it returns false and changes nothing. Without
// rows_to_list the row enters the list here; with it the row is just handed back, and the caller
// has to pass all of them to ListChosenRows and enable the import button.
bool ImportMemberForm::Choose(const VLOrgMember& member, QList<ListFormItemWidget*>* rows_to_list)
{
    if (selected_member_list_.contains(member.phone)) {
        return false;
    }
    // Tested before the insert below, so the count row is made for the first person alone. It
    // takes index 0, and the chosen people follow from index 1.
    if (selected_member_list_.isEmpty()) {
        // A sheet still being listed is imported once all of it is chosen.
        import_member_button_->setEnabled(!rows_to_list);
        selected_count_widget_ = new ListFormCustomWidget;
        selected_count_widget_->setObjectName(QStringLiteral("selected_count_widget_"));
        selected_count_widget_->setFixedHeight(36);
        selected_count_label_ = new QLabel(selected_count_widget_);
        selected_count_label_->setObjectName(QStringLiteral("selected_count_label_"));
        selected_count_label_->setStyleSheet(FontSheet(QStringLiteral(";font-size: 18px;color: #999999;")));
        auto* count_layout = new QHBoxLayout(selected_count_widget_);
        count_layout->setContentsMargins(0, 0, 0, 0);
        count_layout->setSpacing(0);
        count_layout->addWidget(selected_count_label_);
        selected_member_list_form_->InsertItemWidget(0, selected_count_widget_, 0, Qt::AlignTop);
    }
    selected_member_list_.insert(member.phone, member);
    auto* row = new MemberItemWidget(member, true);
    chosen_rows_.insert(member.phone, row);
    if (rows_to_list) {
        rows_to_list->append(row);
    } else {
        // The size already includes this person: the first goes to index 1, just below the count
        // row, the third to index 3, above the title.
        selected_member_list_form_->InsertItemWidget(selected_member_list_.size(), row, 0, Qt::AlignTop);
    }
    return true;
}

// The rows must be in selected_member_list_ already. With two people chosen before and three new
// ones the size is 5, so they start at 1 + 5 - 3 = 3, behind the count row and indexes 1 and 2.
void ImportMemberForm::ListChosenRows(const QList<ListFormItemWidget*>& rows)
{
    // After the count row and the people chosen before, above the title.
    selected_member_list_form_->InsertItemWidgets(1 + selected_member_list_.size() - rows.size(), rows,
                                                  Qt::AlignTop);
}

bool ImportMemberForm::Unchoose(const QString& phone)
{
    // take removes the entry and yields null for a phone that was not chosen, so a stray call
    // changes nothing.
    MemberItemWidget* row = chosen_rows_.take(phone);
    if (!row) {
        return false;
    }
    selected_member_list_.remove(phone);
    selected_member_list_form_->RemoveItemWidget(row);
    return true;
}

// A count other than 0 needs the label that Choose made; 0 removes the count row, so it may be
// passed once after the last person went and not again until someone is chosen.
void ImportMemberForm::UpdateSelectedCount(int count)
{
    if (count != 0) {
        selected_count_label_->setText(QStringLiteral("已选") +
                                       QString::number(selected_member_list_.size()) + QStringLiteral("人"));
        return;
    }
    import_member_button_->setEnabled(false);
    selected_member_list_form_->RemoveItemWidget(selected_count_widget_);
    selected_count_widget_ = nullptr;
    selected_count_label_ = nullptr;
}

void ImportMemberForm::CheckSelectAllButtonState()
{
    qCDebug(lcOrganization) << "ImportMemberForm::CheckSelectAllButtonState";
    int existing = 0;
    int chosen = 0;
    for (auto it = import_member_list_.constBegin(); it != import_member_list_.constEnd(); ++it) {
        existing += org_member_list_.contains(it.key()) ? 1 : 0;
        chosen += selected_member_list_.contains(it.key()) ? 1 : 0;
    }
    // People already in the organisation cannot be chosen, so the box is off when they are all
    // there is; an empty list gives 0 against 0 and turns it off as well.
    const bool enabled = existing != import_member_list_.size();
    select_all_member_button_->setEnabled(enabled);
    // A sheet of its own is parsed anew whenever it is set.
    const QString& look = enabled ? kCheckBoxEnabledStyle : kCheckBoxDisabledStyle;
    if (select_all_member_button_->styleSheet() != look) {
        select_all_member_button_->setStyleSheet(look);
    }
    if (!enabled) {
        return;
    }
    qCDebug(lcOrganization) << "enable_item_count" << existing << "selected_item_count" << chosen
                            << "import_member_list_.count()" << import_member_list_.size();
    // Ticked when nobody is left to choose: of ten people listed, three in the organisation and
    // seven chosen make 3 + 7 = 10, while six chosen give 9 and clear the tick.
    select_all_member_button_->setChecked(existing + chosen == import_member_list_.size());
}

void ImportMemberForm::OnSelectAllMemberButtonClicked(bool checked)
{
    const bool state = select_all_member_button_->isChecked();
    qCDebug(lcOrganization) << "ImportMemberForm::OnSelectAllMemberButtonClicked" << state << checked;
    // Every row is chosen or let go here; the count, the box and the log
    // follow once, after the last.
    bool changed = false;
    QList<ListFormItemWidget*> chosen;
    const QList<ListFormItemWidget*> rows = import_member_list_form_->item_widget_list_;
    for (ListFormItemWidget* item : rows) {
        auto* row = qobject_cast<ImportMemberItemWidget*>(item);
        if (!row || !row->IsEnabled()) {
            continue;
        }
        row->SetSelected(state);
        // The call stands on the left of || so that it is made for every enabled row; with changed
        // first, the first success would skip the rest.
        changed = (state ? Choose(row->member(), &chosen) : Unchoose(row->member().phone)) || changed;
    }
    ListChosenRows(chosen);
    if (!chosen.isEmpty()) {
        import_member_button_->setEnabled(!import_reply_);
    }
    // If nothing changed, the count row may be missing, and UpdateSelectedCount would work on
    // null.
    if (changed) {
        UpdateSelectedCount(selected_member_list_.size());
    }
    CheckSelectAllButtonState();
    LogSelectedMembers();
}

void ImportMemberForm::OnClearImportMemberListButtonClicked()
{
    qCDebug(lcOrganization) << "ImportMemberForm::OnClearImportMemberListButtonClicked";
    cellphone_number_search_bar_->line_edit()->clear();
    // Empties the left side alone; the people chosen from it stay on the right.
    ClearImportList();
    ShowListedState(false);
}

void ImportMemberForm::OnImportMemberButtonClicked()
{
    // Nobody chosen, or an import on its way: nothing to send.
    if (selected_member_list_.isEmpty() || import_reply_) {
        return;
    }
    import_member_button_->setEnabled(false);
    QNetworkReply* reply = NetworkManager::instance()->BatchImportOrgMember(
        org_members::BatchMembers(selected_member_list_.values()), organization_.id,
        organization_.main_group_id);
    import_reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, &ImportMemberForm::OnBatchImportOrgMemberRequestFinished);
    UpdateEntry();
}

void ImportMemberForm::OnBatchImportOrgMemberRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    // Reset forgets the import, so an answer that comes after it must not touch the new lists.
    if (!reply || reply.get() != import_reply_) {
        return;
    }
    import_reply_ = nullptr;
    UpdateEntry();
    if (reply->error() != QNetworkReply::NoError) {
        // The chosen people stay, and the user may try again.
        import_member_button_->setEnabled(!selected_member_list_.isEmpty());
        MessageBoxForm::ShowToast(QStringLiteral("导入成员失败，请重新尝试！"));
        return;
    }
    ShowImportSucceeded();
}

void ImportMemberForm::ShowImportSucceeded()
{
    MessageBoxForm box(QStringLiteral("导入成员成功\n"), 2);
    box.detail_label()->setText(
        QStringLiteral("已注册用户的密码不变；未注册用户已为其自动注册，密码为：用户手机号码最后6位"));
    const AliveGuard guard{this};
    // The dialog runs its own event loop, in which the form may be deleted, so guard is tested
    // after exec and before a member is touched. An answer other than 1 leaves the form as it
    // stands.
    if (box.exec() != 1 || !guard) {
        return;
    }
    // Starts over, and loads the members again so that the people just imported can appear among
    // them.
    Reset();
    GetOrgMemberList();
}

void ImportMemberForm::LogSelectedMembers() const
{
    // How many, not who: a sheet may choose thousands at once.
    qCDebug(lcOrganization) << "------------------begin------------------------";
    qCDebug(lcOrganization) << selected_member_list_.size();
    qCDebug(lcOrganization) << "------------------end------------------------";
}

void ImportMemberForm::paintEvent(QPaintEvent*)
{
    // Needed for the background set by the style sheet, which a QWidget subclass does not draw by
    // itself.
    PaintStyledBackground(this);
}
