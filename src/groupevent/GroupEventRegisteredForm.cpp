/*
 * Presents an event's registrations as a table with pages, search, and single and batch deletion.
 * SetGroupEvent stores the event's arrays and onUpdateRegisterInfoList turns them into rows, or
 * drops the rows there are and asks the server for new arrays. Rows, ticks and search hits are
 * identified by their index in register_info_, so a rebuild clears the ticks and repeats the
 * search. ShowPage then settles what is visible: it redraws the page strip and shows one page of
 * the candidate rows, which are either the search hits or all rows.
 */
#include "GroupEventRegisteredForm.h"

#include "DeleteConfirmWindow.h"
#include "EventCard.h"
#include "GroupEventRegisterInfoItemForm.h"
#include "GroupEventStyles.h"

#include "common/Logging.h"
#include "model/GroupEventRegistration.h"
#include "model/RegistrationPaging.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/MessageBoxForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QIntValidator>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCurrentPageStyle =
    QStringLiteral("color:#216ae9; border:1px solid #216ae9; border-radius:3px;");

QWidget* NewRule(QWidget* parent)
{
    auto* rule = new QWidget(parent);
    rule->setFixedHeight(1);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QStringLiteral("background: #e8e9ef;"));
    return rule;
}

QPushButton* NewIconButton(const QString& icon, int size, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(icon));
    button->setFixedSize(size, size);
    button->setIconSize(QSize(size, size));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("border: 0px;"));
    return button;
}

QPushButton* NewPageStepButton(const QString& text, const QString& icon, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(14, 14));
    button->setFixedSize(60, 16);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("border:0px;"));
    return button;
}

// A box of the pager that lets its content lean towards the page numbers.
QWidget* NewPagerSide(Qt::Alignment alignment, QHBoxLayout** layout, QWidget* parent)
{
    auto* side = new QWidget(parent);
    // The content's size hint is ignored, so with equal stretch both sides get the same width and
    // the page numbers stay centred, although the right side holds more widgets.
    side->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    side->setMaximumWidth(370);
    *layout = new QHBoxLayout(side);
    (*layout)->setAlignment(alignment | Qt::AlignVCenter);
    (*layout)->setContentsMargins(10, 0, 10, 0);
    return side;
}

}  // namespace

GroupEventRegisteredForm::GroupEventRegisteredForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GroupEventRegisteredForm"));
    QWidget* card = AddEventCard(this, QSize(1106, 691));
    auto* card_layout = new QVBoxLayout(card);
    card_layout->setContentsMargins(0, 0, 0, 0);
    card_layout->setSpacing(0);
    card_layout->setAlignment(Qt::AlignTop);
    InitHeader(card_layout);
    InitTable(card_layout);
    InitFooter(card_layout);
    // Needs the grid that InitFooter creates. Drawing a page while there are no rows yet gives the
    // table its page strip from the start.
    ShowPage(1);
}

GroupEventRegisteredForm::~GroupEventRegisteredForm()
{
    // The confirm window is created without a parent, so it would not go away together with this
    // widget.
    if (delete_confirm_widget_)
        delete_confirm_widget_->close();
}

void GroupEventRegisteredForm::InitHeader(QVBoxLayout* card_layout)
{
    auto* header = new QWidget();
    header->setFixedHeight(80);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(35, 10, 35, 0);
    back_button_ = NewIconButton(kImgEventBack, 21, "back_button_", header);
    title_label_ = new QLabel(header);
    title_label_->setObjectName(QStringLiteral("title_label_"));
    title_label_->setTextFormat(Qt::PlainText);
    title_label_->setAlignment(Qt::AlignCenter);
    title_label_->setStyleSheet(kEventTitleStyle);
    close_button_ = NewIconButton(kImgClose, 14, "close_button_", header);
    // Equal stretch for all three keeps the title centred, although the buttons are 21 and 14
    // pixels wide.
    layout->addWidget(back_button_, 1, Qt::AlignLeft);
    layout->addWidget(title_label_, 1, Qt::AlignCenter);
    layout->addWidget(close_button_, 1, Qt::AlignRight);
    connect(back_button_, &QPushButton::clicked, this, &GroupEventRegisteredForm::ChangeToDetailForm);
    connect(close_button_, &QPushButton::clicked, this, &GroupEventRegisteredForm::CloseForm);
    card_layout->addWidget(header);
}

void GroupEventRegisteredForm::InitTable(QVBoxLayout* card_layout)
{
    auto* table = new QWidget();
    table->setObjectName(QStringLiteral("registration_table_"));
    table->setFixedHeight(525);
    table->setStyleSheet(kEventTextStyle);
    auto* layout = new QVBoxLayout(table);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(NewRule(table));

    auto* column_header = new QWidget(table);
    column_header->setFixedHeight(40);
    auto* select_all_box = new QWidget(column_header);
    select_all_box->setGeometry(0, 0, 96, 40);
    auto* select_all_layout = new QHBoxLayout(select_all_box);
    select_all_check_box_ = new QCheckBox(select_all_box);
    select_all_check_box_->setObjectName(QStringLiteral("select_all_check_box_"));
    select_all_check_box_->setStyleSheet(kEventCheckBoxStyle);
    select_all_layout->addWidget(select_all_check_box_, 0, Qt::AlignRight);
    // These positions must agree with the cells of GroupEventRegisterInfoItemForm, where the
    // actions also start at 955 and are 90 wide. The first 96 pixels belong to the tick box.
    const struct {
        const char* text;
        int x;
        int width;
    } columns[] = {{"序号", 96, 50},       {"姓名", 160, 100},     {"注册时间", 320, 90},
                   {"注册身份", 460, 200}, {"缴费情况", 720, 150}, {"操作", 955, 90}};
    for (const auto& column : columns) {
        auto* label = new QLabel(QString::fromUtf8(column.text), column_header);
        label->setGeometry(column.x, 0, column.width, 40);
        label->setAlignment(Qt::AlignCenter);
    }
    layout->addWidget(column_header);
    layout->addWidget(NewRule(table));

    rows_widget_ = new QWidget(table);
    rows_widget_->setObjectName(QStringLiteral("rows_widget_"));
    // The two rules and the heading take 42 of the table's 525 pixels and leave 483. Rows are 60
    // high, so eight need 480 and fit while a ninth would not; kRegistrationsPerPage has to
    // respect that.
    rows_widget_->setFixedHeight(482);
    rows_layout_ = new QVBoxLayout(rows_widget_);
    rows_layout_->setAlignment(Qt::AlignTop);
    rows_layout_->setContentsMargins(0, 0, 0, 0);
    rows_layout_->setSpacing(0);
    layout->addWidget(rows_widget_);
    // clicked comes from a click and not from setChecked, so ShowPage and OnRowTicked can adjust
    // this box without ticking rows.
    connect(select_all_check_box_, &QCheckBox::clicked, this, &GroupEventRegisteredForm::OnSelectAllClicked);
    card_layout->addWidget(table);
}

void GroupEventRegisteredForm::InitFooter(QVBoxLayout* card_layout)
{
    auto* footer = new QWidget();
    footer->setFixedHeight(75);
    auto* layout = new QHBoxLayout(footer);

    auto* batch_box = new QWidget(footer);
    auto* batch_layout = new QHBoxLayout(batch_box);
    batch_delete_button_ = new QPushButton(QStringLiteral("批量删除"), batch_box);
    batch_delete_button_->setObjectName(QStringLiteral("batch_delete_button_"));
    batch_delete_button_->setFixedSize(72, 26);
    batch_delete_button_->setStyleSheet(
        QStringLiteral("border:1px solid #4093f0; border-radius:3px; color:#4093f0;"));
    batch_delete_button_->setCursor(Qt::PointingHandCursor);
    // OnRowTicked shows the button as long as at least one row is ticked.
    batch_delete_button_->hide();
    batch_layout->addWidget(batch_delete_button_);
    layout->addWidget(batch_box, 1);

    auto* pager = new QWidget(footer);
    pager->setObjectName(QStringLiteral("pager_"));
    pager->setStyleSheet(QStringLiteral("*{color:#afafaf; font-size:12px;}"));
    auto* pager_layout = new QHBoxLayout(pager);
    QHBoxLayout* previous_layout = nullptr;
    QWidget* previous_side = NewPagerSide(Qt::AlignRight, &previous_layout, pager);
    previous_page_button_ =
        NewPageStepButton(QStringLiteral("上一页"), kImgEventLast, "previous_page_button_", pager);
    previous_layout->addWidget(previous_page_button_);
    pager_layout->addWidget(previous_side, 1);
    page_number_grid_ = new QGridLayout();
    pager_layout->addLayout(page_number_grid_);
    QHBoxLayout* next_layout = nullptr;
    QWidget* next_side = NewPagerSide(Qt::AlignLeft, &next_layout, pager);
    next_page_button_ =
        NewPageStepButton(QStringLiteral("下一页"), kImgEventNext, "next_page_button_", pager);
    // The arrow after the text.
    next_page_button_->setLayoutDirection(Qt::RightToLeft);
    page_edit_ = new QLineEdit(pager);
    page_edit_->setObjectName(QStringLiteral("page_edit_"));
    page_edit_->setFixedSize(32, 18);
    page_edit_->setStyleSheet(kEventInputStyle +
                              QStringLiteral("*{border-radius:3px; padding:0px 3px 0px 3px;}"));
    // The upper bound is independent of the number of pages; ShowPage passes the number through
    // ClampRegistrationPage.
    page_edit_->setValidator(new QIntValidator(0, 999999, page_edit_));
    jump_button_ = new QPushButton(QStringLiteral("跳转"), pager);
    jump_button_->setObjectName(QStringLiteral("jump_button_"));
    jump_button_->setFixedWidth(40);
    jump_button_->setCursor(Qt::PointingHandCursor);
    jump_button_->setStyleSheet(QStringLiteral("border:0px;"));
    // The edit starts empty, and its textChanged handler enables the button once something is
    // typed.
    jump_button_->setEnabled(false);
    next_layout->addWidget(next_page_button_);
    next_layout->addSpacing(10);
    next_layout->addWidget(page_edit_);
    next_layout->addWidget(jump_button_);
    pager_layout->addWidget(next_side, 1);
    layout->addWidget(pager, 5);

    search_edit_ = new QLineEdit(footer);
    search_edit_->setObjectName(QStringLiteral("search_edit_"));
    search_edit_->setFixedWidth(80);
    search_edit_->setStyleSheet(kEventInputStyle);
    search_edit_->setPlaceholderText(QStringLiteral("Search"));
    layout->addWidget(search_edit_, 1);
    layout->addStretch(1);

    connect(batch_delete_button_, &QPushButton::clicked, this,
            &GroupEventRegisteredForm::OnBatchDeleteClicked);
    // The step buttons do not check for the ends: on page 1 this asks for page 0 and relies on the
    // clamping in ShowPage.
    connect(previous_page_button_, &QPushButton::clicked, this, [this]() { ShowPage(current_page_ - 1); });
    connect(next_page_button_, &QPushButton::clicked, this, [this]() { ShowPage(current_page_ + 1); });
    connect(page_edit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { jump_button_->setEnabled(!text.isEmpty()); });
    // Emits the edit's own signal, so the button and the Enter key share the handler below. The
    // validator is consulted for the key only; for the button, the disabled state rules out an
    // empty field.
    connect(jump_button_, &QPushButton::clicked, page_edit_, &QLineEdit::returnPressed);
    connect(page_edit_, &QLineEdit::returnPressed, this, [this]() {
        ShowPage(page_edit_->text().toInt());
        // Clearing the text also disables the jump button again through textChanged.
        page_edit_->clear();
    });
    connect(search_edit_, &QLineEdit::textChanged, this, &GroupEventRegisteredForm::OnSearchTextChanged);
    card_layout->addWidget(footer);
}

// The fields have to be set before the last call, which may build rows from them at once. If rows
// exist already, that call requests the list instead, and the answer replaces registrations,
// charges and invoices; identities, extra fields and the charged flag come from here alone.
void GroupEventRegisteredForm::SetGroupEvent(const VLGroupEvent& event)
{
    register_identity_ = event.register_identity;
    other_info_ = event.other_info;
    register_info_ = event.register_info;
    charge_info_ = event.charge_info;
    invoice_ = event.invoice;
    is_charged_ = event.is_charged;
    event_id_ = event.id;
    group_id_ = event.group;
    onUpdateRegisterInfoList();
}

void GroupEventRegisteredForm::SetTitle(const QString& title)
{
    title_label_->setText(title);
}

// Whoever changes the set of rows or hits must update page_count_ first, because both the clamping
// and the page strip go by it.
void GroupEventRegisteredForm::ShowPage(int page)
{
    page = ClampRegistrationPage(page, page_count_);
    qCDebug(lcGroupEvent) << "show page" << page;
    current_page_ = page;

    if (page_number_widget_) {
        // This can run inside the clicked signal of a button in this very widget, so deletion has
        // to wait for the event loop. Removing the parent takes the old strip out of view and out
        // of the grid right away.
        page_number_widget_->setParent(nullptr);
        page_number_widget_->deleteLater();
    }
    page_number_widget_ = new QWidget();
    page_number_widget_->setObjectName(QStringLiteral("page_number_widget_"));
    // The hover rule goes by object name, which the ellipses lack, so they do not light up.
    page_number_widget_->setStyleSheet(QStringLiteral(
        "QPushButton {border:1px solid transparent; border-radius:3px; background:transparent;}"
        "#PageNumber:hover {color:#216ae9; border:1px solid #216ae9; border-radius:3px;}"));
    page_number_layout_ = new QHBoxLayout(page_number_widget_);
    page_number_layout_->setContentsMargins(0, 0, 0, 0);
    page_number_grid_->addWidget(page_number_widget_, 0, 0);
    // A 0 in the strip stands for a gap.
    for (int number : RegistrationPageStrip(page_count_, current_page_)) {
        if (number == 0)
            AddPageEllipsis();
        else
            AddPageNumberButton(number);
    }
    const QString current = QString::number(current_page_);
    // The current page is found by its text; an ellipsis can never equal a number. The other
    // buttons get an empty sheet and keep the look set on their parent.
    for (QPushButton* button : page_number_widget_->findChildren<QPushButton*>())
        button->setStyleSheet(button->text() == current ? kCurrentPageStyle : QString());

    // isHidden reports the row's own state. isVisible would be false for each row while the form
    // itself is not on screen, and rows of the previous page would stay.
    for (GroupEventRegisterInfoItemForm* row : qAsConst(item_forms_)) {
        if (!row->isHidden())
            row->hide();
    }
    const QVector<int> shown = ShownRows();
    // Stripes follow the position among all candidates, not the place on the page. With a page
    // size of 5, page 2 would begin at position 5, which is odd, and so with the tinted colour.
    const int first_ordinal = (current_page_ - 1) * kRegistrationsPerPage;
    for (int index = 0; index < shown.size(); ++index) {
        GroupEventRegisterInfoItemForm* row = item_forms_.at(shown.at(index));
        row->show();
        row->SetRowStyle((first_ordinal + index) % 2 == 0
                             ? QStringLiteral("* { background-color:#ffffff; }")
                             : QStringLiteral("* { background-color:#f8fbff; }"));
    }
    // An empty list must skip this: AllShownRowsTicked is true when there is nothing to check, and
    // the box would be ticked.
    if (!CandidateRows().isEmpty())
        select_all_check_box_->setChecked(AllShownRowsTicked());
}

void GroupEventRegisteredForm::AddPageNumberButton(int number)
{
    auto* button = new QPushButton(QString::number(number), page_number_widget_);
    button->setObjectName(QStringLiteral("PageNumber"));
    button->setFixedSize(18, 18);
    button->setCursor(Qt::PointingHandCursor);
    // The number is captured by value, so each button keeps its own page.
    connect(button, &QPushButton::clicked, this, [this, number]() { ShowPage(number); });
    page_number_layout_->addWidget(button);
}

void GroupEventRegisteredForm::AddPageEllipsis()
{
    // A button without a connection: it does nothing when clicked, yet PageStripTexts finds it
    // like the numbers.
    auto* ellipsis = new QPushButton(QStringLiteral("..."), page_number_widget_);
    ellipsis->setFixedSize(18, 18);
    page_number_layout_->addWidget(ellipsis);
}

QStringList GroupEventRegisteredForm::PageStripTexts() const
{
    QStringList texts;
    for (int index = 0; index < page_number_layout_->count(); ++index) {
        if (auto* button = qobject_cast<QPushButton*>(page_number_layout_->itemAt(index)->widget()))
            texts.append(button->text());
    }
    return texts;
}

// Gives row indexes in list order, which the slicing into pages depends on: hits 7, 2 and 4 are
// returned as 2, 4, 7.
QVector<int> GroupEventRegisteredForm::CandidateRows() const
{
    QVector<int> rows;
    if (is_filtering_) {
        rows = QVector<int>(matched_rows_.cbegin(), matched_rows_.cend());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    for (int row = 0; row < item_forms_.size(); ++row)
        rows.append(row);
    return rows;
}

QVector<int> GroupEventRegisteredForm::ShownRows() const
{
    return RegistrationPageRows(CandidateRows(), current_page_);
}

// Looks at the boxes themselves rather than at selected_rows_, and just at the current page.
bool GroupEventRegisteredForm::AllShownRowsTicked() const
{
    const QVector<int> shown = ShownRows();
    return std::all_of(shown.cbegin(), shown.cend(),
                       [this](int row) { return item_forms_.at(row)->check_box()->isChecked(); });
}

void GroupEventRegisteredForm::OnSearchTextChanged(const QString& keyword)
{
    // Only the hits are reset. Ticks survive a search, so selected_rows_ may hold rows that the
    // search hides, and a batch delete includes them.
    matched_rows_.clear();
    int count = item_forms_.size();
    is_filtering_ = !keyword.isEmpty();
    if (is_filtering_) {
        for (int row = 0; row < item_forms_.size(); ++row) {
            if (item_forms_.at(row)->Matches(keyword))
                matched_rows_.insert(row);
        }
        count = matched_rows_.size();
    }
    page_count_ = RegistrationPageCount(count);
    // The old page number means nothing for a new set of hits, so each change of the keyword
    // starts at the first page.
    ShowPage(1);
}

void GroupEventRegisteredForm::OnRowTicked(int row, bool ticked)
{
    if (ticked) {
        // Select-all also clicks boxes that were ticked before, so the same row can be reported
        // twice; without this check its id would be sent twice.
        if (!selected_rows_.contains(row)) {
            selected_rows_.append(row);
            select_all_check_box_->setChecked(AllShownRowsTicked());
        }
    } else if (selected_rows_.contains(row)) {
        selected_rows_.removeOne(row);
        // Unticks just the select-all box; the other rows keep their ticks, because setChecked
        // emits no clicked.
        select_all_check_box_->setChecked(false);
    }
    batch_delete_button_->setVisible(!selected_rows_.isEmpty());
    qCDebug(lcGroupEvent) << "ticked row" << row << selected_rows_;
}

void GroupEventRegisteredForm::OnSelectAllClicked(bool checked)
{
    for (GroupEventRegisterInfoItemForm* row : qAsConst(item_forms_)) {
        // Rows of other pages, and those the search leaves out, are hidden and keep their state.
        if (row->isHidden())
            continue;
        // The box is first set to the opposite state without clicked, then click() flips it and
        // emits. With checked true it goes to false, then to true, and OnRowTicked(row, true)
        // follows; setChecked(checked) alone would leave selected_rows_ unchanged.
        row->check_box()->setChecked(!checked);
        row->check_box()->click();
    }
}

void GroupEventRegisteredForm::OnBatchDeleteClicked()
{
    // At most one confirm window stays in use, so an older one with another count cannot be
    // confirmed by mistake.
    if (delete_confirm_widget_)
        delete_confirm_widget_->close();
    delete_confirm_widget_ = new DeleteConfirmWindow(
        QStringLiteral("确定删除") + QString::number(selected_rows_.size()) + QStringLiteral("个项？"));
    connect(delete_confirm_widget_, &DeleteConfirmWindow::Confirmed, this,
            &GroupEventRegisteredForm::DeleteSelectedRows);
    delete_confirm_widget_->show();
}

void GroupEventRegisteredForm::DeleteSelectedRows()
{
    QVector<int> ids;
    // Works because BuildRows makes one row per entry in the same order: ticked rows 0 and 2 yield
    // the ids of the first and third registration.
    for (int row : qAsConst(selected_rows_))
        ids.append(register_info_.at(row).toObject().value(QLatin1String("id")).toInt());
    qCDebug(lcGroupEvent) << "delete group event register info" << ids;
    QNetworkReply* reply = NetworkManager::instance()->DeleteGroupEventRegisterInfo(group_id_, ids);
    ConnectOwnedReply(reply, this, [this, reply]() {
        const ReplyRelease release(reply);
        // Runs after a failed delete as well; the reload clears the ticks and shows what is left
        // on the server.
        onUpdateRegisterInfoList();
    });
}

void GroupEventRegisteredForm::onUpdateRegisterInfoList()
{
    // State tied to row indexes goes first, as the rows may be replaced. matched_rows_ can stay,
    // because it is read only while filtering and is refilled before that.
    is_filtering_ = false;
    batch_delete_button_->hide();
    selected_rows_.clear();
    // Without rows (just filled from the event) the lists held are shown; a
    // reload that waits for its answer is overtaken by a new request.
    if (item_forms_.isEmpty() && !reload_waiting_) {
        BuildRows();
        return;
    }
    while (!item_forms_.isEmpty()) {
        GroupEventRegisterInfoItemForm* row = item_forms_.takeLast();
        // The call may come from a signal of one of these rows, so they are detached now and
        // deleted later.
        row->setParent(nullptr);
        row->deleteLater();
    }
    // Only the answer of the latest reload is taken.
    const int generation = ++reload_generation_;
    // Tells a list that is empty because it waits from one that has not been built yet. Without it
    // a second call during the reload would build rows from the old arrays.
    reload_waiting_ = true;
    QNetworkReply* reply = NetworkManager::instance()->GetGroupEventRegisterInfoList(event_id_, group_id_);
    ConnectOwnedReply(reply, this, [this, reply, generation]() {
        OnGetRegisterInfoListRequestFinished(reply, generation);
    });
}

void GroupEventRegisteredForm::OnGetRegisterInfoListRequestFinished(QNetworkReply* finished, int generation)
{
    const ReplyRelease reply(finished);
    if (generation != reload_generation_) {
        qCDebug(lcGroupEvent) << "registration list of an earlier reload dropped";
        return;
    }
    // Cleared after the generation check, since a dropped reply means that a newer request is
    // still pending.
    reload_waiting_ = false;
    // After a failure the table stays empty, and the next call builds rows from the arrays held
    // before the reload.
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::ShowToast(QStringLiteral("请检查网络状况"));
        return;
    }
    const QJsonObject object = QJsonDocument::fromJson(reply->readAll()).object();
    // The three arrays are replaced together, because BuildRows looks up charges and invoices for
    // these very registrations. A missing key yields an empty array.
    register_info_ = object.value(QLatin1String("register_info")).toArray();
    charge_info_ = object.value(QLatin1String("charge_info")).toArray();
    invoice_ = object.value(QLatin1String("invoice")).toArray();
    BuildRows();
}

// Expects item_forms_ to be empty; otherwise the captured index would no longer match the position
// in item_forms_ and register_info_. Both callers see to that.
void GroupEventRegisteredForm::BuildRows()
{
    for (int index = 0; index < register_info_.size(); ++index) {
        const QJsonObject registration = register_info_.at(index).toObject();
        auto* row = new GroupEventRegisterInfoItemForm();
        row->SetIdentityList(register_identity_);
        row->SetExtraFieldList(other_info_);
        row->SetRegisterInfo(registration);
        row->SetGroupId(group_id_);
        row->SetEventId(event_id_);
        QJsonObject charge;
        QJsonObject invoice;
        // For an event without fees both objects stay empty, and SetChargeInfo then marks the row
        // as having no charge. The invoice is looked up through the charge, so the charge comes
        // first.
        if (is_charged_) {
            charge = FindChargeRecord(charge_info_, registration);
            invoice = FindInvoice(invoice_, charge);
        }
        row->SetChargeInfo(charge);
        row->SetInvoice(invoice);
        row->SetSequence(index + 1);
        // The layout gives the row its parent, but the row stays hidden until ShowPage picks it.
        rows_layout_->addWidget(row);
        item_forms_.append(row);
        connect(row, &GroupEventRegisterInfoItemForm::UpdateRegisterInfo, this,
                &GroupEventRegisteredForm::onUpdateRegisterInfoList);
        // The captured index stays valid for the life of the row, since a reload discards all rows
        // instead of renumbering them.
        connect(row->check_box(), &QCheckBox::clicked, this,
                [this, index](bool checked) { OnRowTicked(index, checked); });
    }
    page_count_ = RegistrationPageCount(item_forms_.size());
    // A keyword still in the search edit stays in force over the new rows.
    if (!search_edit_->text().isEmpty()) {
        // OnSearchTextChanged ends on page 1, so the page is remembered and restored. If the hits
        // now fill fewer pages, the number goes through the clamping in ShowPage.
        const int page = current_page_;
        OnSearchTextChanged(search_edit_->text());
        ShowPage(page);
    } else {
        // Stays on the same page after a reload; if a delete emptied the last page, the clamping
        // deals with the number.
        ShowPage(current_page_);
    }
    // Sent after each build, also for an empty list, but not when a reload fails.
    emit RegisterInfoListUpdated();
}
