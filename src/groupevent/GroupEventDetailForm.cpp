/*
 * Builds the event editor and fills it from a saved event. The constructor lays out title bar,
 * content and bottom bar on a card; the content has two scrolled panels, with the event's own data
 * on the left and the registration and invoice fields on the right. The fee and early-bird radio
 * buttons drive which parts are visible, through their clicked signals, so code changes their
 * state with click(). SetGroupEvent loads values first and connects the matching change signals to
 * SetModified afterwards, so that loading does not count as an edit.
 */
#include "GroupEventDetailForm.h"

#include "EditorRowList.h"
#include "EventCard.h"
#include "GroupEventStyles.h"
#include "LineEditWithId.h"
#include "NoWheelInputs.h"

#include <QButtonGroup>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kLeftPanelWidth = 515;
// Both panels start at this height. The row lists add to it: the identity row that InitLeftPanel
// creates brings the left panel to 524 + 45 = 569.
constexpr int kLeftPanelMinimumHeight = 524;
constexpr int kRightPanelWidth = 450;

// The grey rule is appended last, so it wins over earlier rules of equal specificity in the normal
// field style.
const QString kFixedFieldStyle =
    kEventNormalFieldStyle + QStringLiteral("*{background-color:#f2f2f2; color:rgba(0,0,0,0.2);}");

QScrollArea* NewPanelScrollArea(QWidget* panel, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setStyleSheet(kEventScrollBarStyle);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel keeps the size it is given instead of following the viewport. The row lists resize
    // it themselves, and the scroll range follows from that.
    area->setWidgetResizable(false);
    // The scroll area takes ownership of the panel here. This has to come before
    // MakeScrollAreaTransparent, which also clears the panel's own background fill.
    area->setWidget(panel);
    MakeScrollAreaTransparent(area);
    return area;
}

QPushButton* NewAddButton(const char* name, const QSize& size, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(kImgEventAdder));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(size);
    button->setStyleSheet(kEventAddButtonStyle);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* NewSectionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(kEventTextStyle);
    label->setFixedHeight(40);
    return label;
}

}  // namespace

GroupEventDetailForm::GroupEventDetailForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GroupEventDetailForm"));
    // Accepts 0 to 999999 with up to two decimals. The form owns it, and the price edits of all
    // identity rows share it.
    price_validator_ = new QDoubleValidator(0, 999999, 2, this);
    // Prices are decimal texts for the server whatever the desktop's language.
    price_validator_->setLocale(QLocale::c());

    // The three bars take 60 + 545 + 64 = 669 of the card's 691 px, which leaves 22 for the
    // margins and spacing of the card's layout.
    QWidget* card = AddEventCard(this, QSize(1106, 691));
    auto* card_layout = new QVBoxLayout(card);
    InitTitleBar(card_layout);
    InitContent(card_layout);
    InitBottomBar(card_layout);
}

void GroupEventDetailForm::SetTitle(const QString& title)
{
    title_label_->setText(title);
}

void GroupEventDetailForm::InitTitleBar(QVBoxLayout* card_layout)
{
    auto* bar = new QWidget();
    bar->setFixedHeight(60);
    auto* layout = new QHBoxLayout(bar);
    layout->addStretch(1);
    title_label_ = new QLabel(bar);
    title_label_->setObjectName(QStringLiteral("title_label_"));
    // Plain text keeps a title that contains markup characters from being rendered as rich text.
    title_label_->setTextFormat(Qt::PlainText);
    title_label_->setStyleSheet(kEventTitleStyle);
    // The leading stretch, the title and the close button have equal stretch factors, which keeps
    // the title near the middle.
    layout->addWidget(title_label_, 1, Qt::AlignHCenter | Qt::AlignBottom);
    close_button_ = new QPushButton(bar);
    close_button_->setObjectName(QStringLiteral("close_button_"));
    close_button_->setFixedSize(16, 16);
    close_button_->setCursor(Qt::PointingHandCursor);
    close_button_->setFocusPolicy(Qt::NoFocus);
    close_button_->setIcon(QIcon(kImgClose));
    close_button_->setIconSize(QSize(16, 16));
    close_button_->setStyleSheet(QStringLiteral("border: 0px;"));
    layout->addWidget(close_button_, 1, Qt::AlignRight | Qt::AlignBottom);
    connect(close_button_, &QPushButton::clicked, this, &GroupEventDetailForm::CloseForm);
    card_layout->addWidget(bar);
}

// The order matters: the panels exist before InitLeftPanel and InitRightPanel fill them, the radio
// buttons exist before they are connected, and the handlers are connected before the click that
// sets the first state.
void GroupEventDetailForm::InitContent(QVBoxLayout* card_layout)
{
    auto* content = new QWidget();
    content->setFixedHeight(545);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);

    left_panel_ = new QWidget();
    left_panel_->setObjectName(QStringLiteral("left_panel_"));
    // Sized before it goes into the scroll area, because setWidget would otherwise resize a panel
    // without an explicit size to its size hint.
    left_panel_->resize(kLeftPanelWidth, kLeftPanelMinimumHeight);
    QScrollArea* left_area = NewPanelScrollArea(left_panel_, content);
    // The extra 15 px give a vertical scroll bar some room beside the panel. The horizontal bar is
    // switched off, so a part of the panel that did not fit could not be scrolled to.
    left_area->setFixedWidth(kLeftPanelWidth + 15);
    layout->addWidget(left_area);

    auto* separator = new QWidget(content);
    separator->setFixedWidth(1);
    separator->setAttribute(Qt::WA_StyledBackground);
    separator->setStyleSheet(QStringLiteral("background: #f5f5f5;"));
    layout->addWidget(separator);

    right_panel_ = new QWidget();
    right_panel_->setObjectName(QStringLiteral("right_panel_"));
    right_panel_->resize(kRightPanelWidth, kLeftPanelMinimumHeight);
    QScrollArea* right_area = NewPanelScrollArea(right_panel_, content);
    right_area->setAlignment(Qt::AlignHCenter);
    layout->addWidget(right_area);

    InitLeftPanel();
    InitRightPanel();
    // The content and the button strip of the bottom bar are handed to input_lock_; the title bar
    // with the close button is not.
    input_lock_.Add(content);

    // clicked comes from the user and from click(), but not from setChecked(). Changing a radio
    // button by setChecked() would leave the visible sections as they were.
    connect(fee_yes_button_, &QRadioButton::clicked, this, [this]() { OnFeeButtonClicked(true); });
    connect(fee_no_button_, &QRadioButton::clicked, this, [this]() { OnFeeButtonClicked(false); });
    connect(early_bird_yes_button_, &QRadioButton::clicked, this,
            [this]() { OnEarlyBirdButtonClicked(true); });
    connect(early_bird_no_button_, &QRadioButton::clicked, this,
            [this]() { OnEarlyBirdButtonClicked(false); });
    // Brings the form to its initial state through the normal handlers: no fee, which in turn
    // clicks the early-bird "no" and so hides the deadline and the third price column.
    fee_no_button_->click();
    name_edit_->setFocus(Qt::OtherFocusReason);
    card_layout->addWidget(content);
}

QLabel* GroupEventDetailForm::NewRowLabel(const QString& text, int height)
{
    auto* label = new QLabel(text, left_panel_);
    label->setFixedSize(120, height);
    label->setStyleSheet(kEventTextStyle);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Starts at today's midnight, so begin, end and early-bird deadline hold the same value until they
// are edited or loaded.
NoWheelDateTimeEdit* GroupEventDetailForm::NewTimeEdit()
{
    auto* edit = new NoWheelDateTimeEdit(left_panel_);
    edit->setFixedSize(340, 38);
    edit->setDisplayFormat(QLatin1String(kEventTimeDisplayFormat));
    edit->setCalendarPopup(false);
    QDateTime midnight = QDateTime::currentDateTime();
    midnight.setTime(QTime(0, 0));
    edit->setDateTime(midnight);
    edit->setStyleSheet(kEventNormalFieldStyle + kEventTimeEditStyle);
    return edit;
}

QWidget* GroupEventDetailForm::NewRadioPair(QButtonGroup* group, QRadioButton** yes, QRadioButton** no)
{
    auto* pair = new QWidget(left_panel_);
    pair->setFixedSize(150, 34);
    pair->setContentsMargins(20, 0, 0, 0);
    const QString texts[] = {QStringLiteral("是"), QStringLiteral("否")};
    QRadioButton* buttons[2];
    for (int index = 0; index < 2; ++index) {
        buttons[index] = new QRadioButton(texts[index], pair);
        buttons[index]->setFixedSize(50, 34);
        buttons[index]->move(20 + index * 60, 0);
        buttons[index]->setStyleSheet(kEventTextStyle + kEventRadioStyle);
        buttons[index]->setCursor(Qt::PointingHandCursor);
    }
    // The ids are 1 for yes and 0 for no, so the group's checkedId() can be read as the answer.
    group->addButton(buttons[0], 1);
    group->addButton(buttons[1], 0);
    *yes = buttons[0];
    *no = buttons[1];
    return pair;
}

// Fills a grid with the labels in column 0 and the fields from column 1 on. The rows for early
// bird, deadline and identities are created at once and hidden, because the fee handlers show and
// hide existing widgets instead of building them; hidden ones take no height in the grid.
void GroupEventDetailForm::InitLeftPanel()
{
    auto* grid = new QGridLayout(left_panel_);
    grid->setAlignment(Qt::AlignTop);
    grid->setContentsMargins(10, 0, 0, 0);
    grid->setVerticalSpacing(8);

    name_edit_ = new QLineEdit(left_panel_);
    name_edit_->setObjectName(QStringLiteral("name_edit_"));
    name_edit_->setFixedSize(340, 38);
    name_edit_->setPlaceholderText(QStringLiteral("请输入活动名"));
    name_edit_->setStyleSheet(kEventNormalFieldStyle);
    grid->addWidget(NewRowLabel(QStringLiteral("活动名：")), 0, 0);
    grid->addWidget(name_edit_, 0, 1);

    QLabel* description_label = NewRowLabel(QStringLiteral("活动简介："), 75);
    description_label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    description_label->setContentsMargins(0, 5, 0, 0);
    description_edit_ = new QTextEdit(left_panel_);
    description_edit_->setObjectName(QStringLiteral("description_edit_"));
    // Pasted formatting is dropped, so the description stays plain text.
    description_edit_->setAcceptRichText(false);
    description_edit_->setFixedSize(340, 75);
    description_edit_->setPlaceholderText(QStringLiteral("请输入活动简介 (可选填)"));
    description_edit_->setStyleSheet(kEventNormalFieldStyle);
    grid->addWidget(description_label, 1, 0);
    grid->addWidget(description_edit_, 1, 1);

    auto* abbr_line = new QWidget(left_panel_);
    // Wider than the 340 px field to make room for the 17 px icon behind it. The line spans two
    // grid columns so that the extra width does not widen the column of the other fields.
    abbr_line->setFixedSize(375, 38);
    auto* abbr_layout = new QHBoxLayout(abbr_line);
    abbr_layout->setContentsMargins(0, 0, 0, 0);
    abbr_edit_ = new QLineEdit(abbr_line);
    abbr_edit_->setObjectName(QStringLiteral("abbr_edit_"));
    abbr_edit_->setFixedSize(340, 38);
    abbr_edit_->setPlaceholderText(QStringLiteral("用于生成注册链接"));
    abbr_edit_->setStyleSheet(kEventNormalFieldStyle);
    abbr_error_icon_ = new QLabel(abbr_line);
    abbr_error_icon_->setObjectName(QStringLiteral("abbr_error_icon_"));
    abbr_error_icon_->setFixedSize(17, 17);
    abbr_error_icon_->setStyleSheet(kEventTextStyle + QStringLiteral("QLabel{border-image:url('") +
                                    kImgEventUrlUsed + QStringLiteral("');}"));
    abbr_error_icon_->hide();
    abbr_layout->addWidget(abbr_edit_, 0, Qt::AlignLeft);
    abbr_layout->addWidget(abbr_error_icon_, 0, Qt::AlignLeft);
    grid->addWidget(NewRowLabel(QStringLiteral("英文简称：")), 2, 0);
    grid->addWidget(abbr_line, 2, 1, 1, 2);
    // setText emits textChanged as well, so OnAbbrChanged also runs when SetGroupEvent fills the
    // field.
    connect(abbr_edit_, &QLineEdit::textChanged, this, &GroupEventDetailForm::OnAbbrChanged);

    InitLinkLine();
    grid->addWidget(link_line_, 3, 1);

    begin_time_edit_ = NewTimeEdit();
    begin_time_edit_->setObjectName(QStringLiteral("begin_time_edit_"));
    end_time_edit_ = NewTimeEdit();
    end_time_edit_->setObjectName(QStringLiteral("end_time_edit_"));
    grid->addWidget(NewRowLabel(QStringLiteral("开始时间：")), 4, 0);
    grid->addWidget(begin_time_edit_, 4, 1);
    grid->addWidget(NewRowLabel(QStringLiteral("结束时间：")), 5, 0);
    grid->addWidget(end_time_edit_, 5, 1);

    fee_group_ = new QButtonGroup(this);
    QWidget* fee_buttons = NewRadioPair(fee_group_, &fee_yes_button_, &fee_no_button_);
    fee_yes_button_->setObjectName(QStringLiteral("fee_yes_button_"));
    fee_no_button_->setObjectName(QStringLiteral("fee_no_button_"));
    grid->addWidget(NewRowLabel(QStringLiteral("是否收费："), 34), 6, 0);
    grid->addWidget(fee_buttons, 6, 1);

    early_bird_group_ = new QButtonGroup(this);
    early_bird_buttons_ = NewRadioPair(early_bird_group_, &early_bird_yes_button_, &early_bird_no_button_);
    early_bird_yes_button_->setObjectName(QStringLiteral("early_bird_yes_button_"));
    early_bird_no_button_->setObjectName(QStringLiteral("early_bird_no_button_"));
    early_bird_label_ = NewRowLabel(QStringLiteral("是否有早鸟票："), 34);
    early_bird_label_->hide();
    early_bird_buttons_->hide();
    grid->addWidget(early_bird_label_, 7, 0);
    grid->addWidget(early_bird_buttons_, 7, 1);

    discount_before_label_ = NewRowLabel(QStringLiteral("早鸟票截止："));
    discount_before_edit_ = NewTimeEdit();
    discount_before_edit_->setObjectName(QStringLiteral("discount_before_edit_"));
    discount_before_label_->hide();
    discount_before_edit_->hide();
    grid->addWidget(discount_before_label_, 8, 0);
    grid->addWidget(discount_before_edit_, 8, 1);

    identity_block_ = new QWidget(left_panel_);
    identity_block_->setObjectName(QStringLiteral("identity_block_"));
    identity_block_->setFixedWidth(375);
    identity_block_->setStyleSheet(kEventTextStyle);
    auto* block_layout = new QVBoxLayout(identity_block_);
    block_layout->setContentsMargins(0, 0, 0, 0);
    block_layout->setAlignment(Qt::AlignTop);
    auto* header = new QWidget(identity_block_);
    header->setFixedSize(368, 27);
    const QString header_texts[] = {QStringLiteral("注册身份"), QStringLiteral("注册价格"),
                                    QStringLiteral("早鸟票价格")};
    for (int column = 0; column < 3; ++column) {
        auto* label = new QLabel(header_texts[column], header);
        label->setGeometry(column * 120, 0, 100, 27);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        label->setStyleSheet(QStringLiteral("color:#999999; font-size:12px; font-family:") + kUiFontFamily +
                             QStringLiteral(";"));
        // Kept because OnEarlyBirdButtonClicked hides this label together with the third column of
        // the rows.
        if (column == 2)
            discount_price_header_ = label;
    }
    block_layout->addWidget(header);
    auto* rows = new QWidget(identity_block_);
    rows->setObjectName(QStringLiteral("identity_rows_"));
    auto* rows_layout = new QVBoxLayout(rows);
    rows_layout->setContentsMargins(0, 0, 0, 0);
    block_layout->addWidget(rows);
    // The list is given left_panel_, not the identity block, as the widget to resize: that is the
    // panel the scroll area measures.
    identity_rows_ = new IdentityRowList(rows_layout, left_panel_, price_validator_, this);
    connect(identity_rows_, &EditorRowList::Modified, this, &GroupEventDetailForm::SetModified);
    // The first identity row stays: an event with fees has at least one.
    AddIdentityRow(false);
    identity_add_button_ = NewAddButton("identity_add_button_", QSize(340, 35), identity_block_);
    block_layout->addWidget(identity_add_button_);
    // Rows added by the user can be removed again, unlike the first one.
    connect(identity_add_button_, &QPushButton::clicked, this, [this]() { AddIdentityRow(true); });
    identity_block_->hide();
    grid->addWidget(identity_block_, 9, 1, 1, 2);
}

// Stacks the fixed fields, the list of extra fields and the invoice section from top to bottom.
// Both lists resize right_panel_, so their heights add up: three extra fields and two invoice
// contents make 524 + 5 * 50 = 774.
void GroupEventDetailForm::InitRightPanel()
{
    auto* layout = new QVBoxLayout(right_panel_);
    // Fields, rows and add buttons share one left edge; the rows' remove
    // buttons stand right of their fields.
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setContentsMargins(0, 0, 0, 0);

    layout->addWidget(NewSectionLabel(QStringLiteral("用户注册时需要填写的信息："), right_panel_));
    // Name, mobile number and email are shown for information: the fields are disabled, and no
    // pointer to them is kept.
    for (const QString& text : {QStringLiteral("姓名"), QStringLiteral("手机号"), QStringLiteral("邮箱")}) {
        auto* field = new QLineEdit(text, right_panel_);
        field->setFixedSize(380, 40);
        // Same margin as in the item rows: the visible field begins at x = 40 and is 340 px wide.
        field->setContentsMargins(40, 0, 0, 0);
        field->setStyleSheet(kFixedFieldStyle);
        field->setEnabled(false);
        layout->addWidget(field);
    }
    auto* other_info_rows = new QWidget(right_panel_);
    other_info_rows->setObjectName(QStringLiteral("other_info_rows_"));
    auto* other_info_layout = new QVBoxLayout(other_info_rows);
    other_info_layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(other_info_rows);
    other_info_rows_ = new ItemRowList(other_info_layout, right_panel_, this);
    connect(other_info_rows_, &EditorRowList::Modified, this, &GroupEventDetailForm::SetModified);
    // The button sits in a line of its own so that move() can place it at x = 40; directly in the
    // layout, the layout would set its position.
    auto* other_info_add_line = new QWidget(right_panel_);
    other_info_add_line->setFixedHeight(40);
    other_info_add_button_ = NewAddButton("other_info_add_button_", QSize(340, 40), other_info_add_line);
    other_info_add_button_->move(40, 0);
    layout->addWidget(other_info_add_line);
    connect(other_info_add_button_, &QPushButton::clicked, this, &GroupEventDetailForm::AddOtherInfoRow);

    invoice_section_ = new QWidget(right_panel_);
    invoice_section_->setObjectName(QStringLiteral("invoice_section_"));
    auto* invoice_layout = new QVBoxLayout(invoice_section_);
    invoice_layout->setContentsMargins(0, 0, 0, 0);
    invoice_layout->addWidget(NewSectionLabel(QStringLiteral("发票内容："), invoice_section_));
    auto* invoice_rows = new QWidget(invoice_section_);
    invoice_rows->setObjectName(QStringLiteral("invoice_rows_"));
    auto* invoice_rows_layout = new QVBoxLayout(invoice_rows);
    invoice_rows_layout->setContentsMargins(0, 0, 0, 0);
    invoice_layout->addWidget(invoice_rows);
    invoice_rows_ = new ItemRowList(invoice_rows_layout, right_panel_, this);
    connect(invoice_rows_, &EditorRowList::Modified, this, &GroupEventDetailForm::SetModified);
    auto* invoice_add_line = new QWidget(invoice_section_);
    invoice_add_line->setFixedHeight(40);
    invoice_add_button_ = NewAddButton("invoice_add_button_", QSize(340, 40), invoice_add_line);
    invoice_add_button_->move(40, 0);
    invoice_layout->addWidget(invoice_add_line);
    connect(invoice_add_button_, &QPushButton::clicked, this, &GroupEventDetailForm::AddInvoiceContentRow);
    // The section appears together with the identity block when a fee is chosen.
    invoice_section_->hide();
    layout->addWidget(invoice_section_);
}

void GroupEventDetailForm::InitBottomBar(QVBoxLayout* card_layout)
{
    auto* bar = new QWidget();
    bar->setFixedHeight(64);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* strip = new QWidget(bar);
    strip->setFixedSize(280, 40);
    auto* strip_layout = new QHBoxLayout(strip);
    strip_layout->setContentsMargins(0, 0, 0, 0);
    const QString bold_font = QStringLiteral("font-size:14px; font-family:") + kUiFontFamily +
                              QStringLiteral("; font-weight: bold;");
    registrations_button_ = new QPushButton(QStringLiteral("查看注册人员"), strip);
    registrations_button_->setObjectName(QStringLiteral("registrations_button_"));
    registrations_button_->setFixedSize(120, 40);
    registrations_button_->setCursor(Qt::PointingHandCursor);
    registrations_button_->setStyleSheet(QStringLiteral("border: 1px solid #216ae9; color: #216ae9; ") +
                                         bold_font);
    // Stays hidden until other code shows it; the strip then has to hold 120 + 105 = 225 of its
    // 280 px plus the spacing.
    registrations_button_->hide();
    submit_button_ = new QPushButton(QStringLiteral("创建活动"), strip);
    submit_button_->setObjectName(QStringLiteral("submit_button_"));
    submit_button_->setFixedSize(105, 40);
    submit_button_->setCursor(Qt::PointingHandCursor);
    submit_button_->setStyleSheet(kEventPrimaryButtonStyle + bold_font);
    strip_layout->addWidget(registrations_button_);
    strip_layout->addWidget(submit_button_);
    layout->addWidget(strip, 0, Qt::AlignCenter);
    input_lock_.Add(strip);
    connect(registrations_button_, &QPushButton::clicked, this,
            &GroupEventDetailForm::ChangeToRegisteredForm);
    connect(submit_button_, &QPushButton::clicked, this, &GroupEventDetailForm::OnSubmit);
    card_layout->addWidget(bar);
}

// Choosing "no" also resets the early-bird choice, by a click so that its own handler hides the
// dependent fields. Choosing "yes" leaves that choice alone, so after a "no" it starts again
// without early bird. Rows and texts are hidden, not cleared.
void GroupEventDetailForm::OnFeeButtonClicked(bool charged)
{
    early_bird_label_->setVisible(charged);
    early_bird_buttons_->setVisible(charged);
    if (!charged)
        early_bird_no_button_->click();
    identity_block_->setVisible(charged);
    invoice_section_->setVisible(charged);
}

// Switches the deadline, the header label and the third edit of the identity rows together. Prices
// already typed into the hidden column stay in their edits.
void GroupEventDetailForm::OnEarlyBirdButtonClicked(bool early_bird)
{
    discount_before_label_->setVisible(early_bird);
    discount_before_edit_->setVisible(early_bird);
    discount_price_header_->setVisible(early_bird);
    identity_rows_->SetEarlyBirdShown(early_bird);
    // The add button spans the visible columns: 240 + 100 = 340 with the early-bird price, 120 +
    // 100 = 220 without it.
    identity_add_button_->setFixedSize(early_bird ? 340 : 220, 35);
}

void GroupEventDetailForm::AddIdentityRow(bool removable)
{
    identity_rows_->AddRow(removable);
}

void GroupEventDetailForm::AddOtherInfoRow()
{
    other_info_rows_->AddRow(true);
}

void GroupEventDetailForm::AddInvoiceContentRow()
{
    invoice_rows_->AddRow(true);
}

// Loads a saved event into the form. Call it once per form at most, because it adds connections
// and removes none. Each part follows the same order: set the value, then connect the change
// signal, so that SetModified reacts to later changes and not to the loading itself.
void GroupEventDetailForm::SetGroupEvent(const VLGroupEvent& event)
{
    name_edit_->setText(event.name);
    description_edit_->setPlainText(event.description);
    // The saved abbreviation is accepted without asking the server.
    saved_abbr_ = event.name_abbr_en;
    // saved_abbr_ has to be set before this line, since setText runs OnAbbrChanged at once.
    abbr_edit_->setText(event.name_abbr_en);
    begin_time_edit_->setDateTime(event.begin_at);
    end_time_edit_->setDateTime(event.end_at);
    // The basic fields above are filled by now. A setText or setDateTime on them after this call
    // would count as a change.
    TrackChanges();

    if (event.is_charged) {
        // Shows the fee sections through the normal handler. click() has no effect on a disabled
        // button, so the content has to be enabled at this point.
        fee_yes_button_->click();
        // The connection goes to the answer opposite to the saved one, since choosing that is what
        // changes the event. The early-bird buttons below are treated the same way.
        connect(fee_no_button_, &QRadioButton::clicked, this, &GroupEventDetailForm::SetModified);
        if (event.has_early_discount) {
            early_bird_yes_button_->click();
            discount_before_edit_->setDateTime(event.discount_before);
            connect(early_bird_no_button_, &QRadioButton::clicked, this, &GroupEventDetailForm::SetModified);
            connect(discount_before_edit_, &QDateTimeEdit::dateTimeChanged, this,
                    &GroupEventDetailForm::SetModified);
        } else {
            // "No" is already checked here, from the click at the end of InitContent.
            connect(early_bird_yes_button_, &QRadioButton::clicked, this, &GroupEventDetailForm::SetModified);
        }
        // Also drops the first, unremovable row that InitLeftPanel made. With three saved
        // identities the panel goes from 569 down to 524 and up to 524 + 3 * 45 = 659.
        identity_rows_->Clear();
        for (const QJsonValue& value : event.register_identity) {
            const QJsonObject identity = value.toObject();
            // The list is empty for the first identity, so that row gets no remove button; later
            // ones do. The reference is used before the next AddRow, which may move the stored
            // rows.
            const EditorRowList::Row& row = identity_rows_->AddRow(identity_rows_->size() > 0);
            row.edits.at(0)->setText(identity.value(QLatin1String("name")).toString());
            // The id ties the row to its saved identity. toInt() gives 0 when the value is missing
            // or not a number.
            row.edits.at(0)->set_id(identity.value(QLatin1String("id")).toInt());
            row.edits.at(1)->setText(identity.value(QLatin1String("price")).toString());
            row.edits.at(2)->setText(identity.value(QLatin1String("discount_price")).toString());
            for (LineEditWithId* edit : row.edits)
                connect(edit, &QLineEdit::textChanged, this, &GroupEventDetailForm::SetModified);
        }
        // An event marked as charged but saved without identities still gets one empty,
        // unremovable row.
        if (identity_rows_->size() == 0)
            identity_rows_->AddRow(false);
    } else {
        connect(fee_yes_button_, &QRadioButton::clicked, this, &GroupEventDetailForm::SetModified);
    }

    // Pairs each list with its saved array; text_keys runs parallel to it, because the text is
    // stored under "name" for extra fields and under "invoice_content" for invoice contents. A new
    // entry needs both arrays and the loop bound extended.
    const QPair<ItemRowList*, const QJsonArray*> lists[] = {{other_info_rows_, &event.other_info},
                                                            {invoice_rows_, &event.invoice_content}};
    const QString text_keys[] = {QStringLiteral("name"), QStringLiteral("invoice_content")};
    for (int list = 0; list < 2; ++list) {
        ItemRowList* rows = lists[list].first;
        // Clears without emitting Modified, and gives the height of any removed rows back to the
        // panel.
        rows->Clear();
        for (const QJsonValue& value : *lists[list].second) {
            // An element that is not an object yields an empty one, and so a row with no text and
            // the id 0.
            const QJsonObject item = value.toObject();
            LineEditWithId* edit = rows->AddRow(true).edits.first();
            edit->setText(item.value(text_keys[list]).toString());
            edit->set_id(item.value(QLatin1String("id")).toInt());
            connect(edit, &QLineEdit::textChanged, this, &GroupEventDetailForm::SetModified);
        }
    }
    // AddRow moves the focus to each new row, so it is brought back to the name once the lists are
    // filled.
    name_edit_->setFocus(Qt::OtherFocusReason);
}

// Uses the signals that also report changes made by code, so it has to run after the first
// filling. For the abbreviation, SetModified is connected later than OnAbbrChanged and therefore
// runs after it.
void GroupEventDetailForm::TrackChanges()
{
    connect(name_edit_, &QLineEdit::textChanged, this, &GroupEventDetailForm::SetModified);
    connect(abbr_edit_, &QLineEdit::textChanged, this, &GroupEventDetailForm::SetModified);
    connect(description_edit_, &QTextEdit::textChanged, this, &GroupEventDetailForm::SetModified);
    connect(begin_time_edit_, &QDateTimeEdit::dateTimeChanged, this, &GroupEventDetailForm::SetModified);
    connect(end_time_edit_, &QDateTimeEdit::dateTimeChanged, this, &GroupEventDetailForm::SetModified);
}
