/*
 * Builds the card once in the constructor and fills it in RefreshOrganization, which has to run
 * before the card shows any organisation data. Filling happens in two steps: what organization_
 * already holds is drawn at once, while the owner's name and portrait wait for a network reply
 * about the main circle. Until that reply arrives, or if it fails, the owner row keeps its
 * placeholders. The logo takes its width from the layout and its height from KeepLogoSquare.
 */
#include "organization/OrganizationInfoItemWidget.h"

#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "organization/OrgFormLooks.h"
#include "widgets/ElidedLabel.h"
#include "widgets/SearchBar.h"
#include "widgets/image/ImageLoader.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPushButton>
#include <QVBoxLayout>

using org_form::FontSheet;

namespace {

// Zero margins and an explicit spacing replace the style's defaults, so the distances in the card
// are just the ones written here.
QHBoxLayout* NewLine(int spacing)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    return line;
}

// A caption in #333333 before a value from outside, which stays plain text.
QString CaptionedText(const QString& caption, const QString& value)
{
    // Only the caption carries markup. The value is escaped, so a "<" in an introduction appears
    // as a character and cannot start a tag.
    return QStringLiteral("<font color=#333333>") + caption + QStringLiteral("</font>") +
           value.toHtmlEscaped();
}

}  // namespace

OrganizationInfoItemWidget::OrganizationInfoItemWidget(const VLOrganization& organization, QWidget* parent)
    : OrgHeaderWidget(parent)
{
    // Only stored here; the labels stay without its data until RefreshOrganization is called.
    organization_ = organization;
    setObjectName(QStringLiteral("OrganizationInfoItemWidget"));
    setStyleSheet(QStringLiteral("background: #F5F5F5;"));

    logo_label_ = new QLabel(this);
    logo_label_->setObjectName(QStringLiteral("logo_label_"));
    logo_label_->setScaledContents(true);
    // The range leaves the layout free to choose a width from 100 to 160. KeepLogoSquare later
    // replaces the height limits, but not those for the width.
    logo_label_->setMinimumSize(100, 100);
    logo_label_->setMaximumSize(160, 160);

    owner_portrait_label_ = new QLabel(this);
    owner_portrait_label_->setObjectName(QStringLiteral("owner_portrait_label_"));
    owner_portrait_label_->setFixedSize(40, 40);
    owner_portrait_label_->setScaledContents(true);
    owner_name_label_ = new ElidedLabel(this);
    owner_name_label_->setObjectName(QStringLiteral("owner_name_label_"));
    owner_name_label_->setFixedHeight(36);
    owner_name_label_->setStyleSheet(FontSheet(QStringLiteral(";color:#526C98;font-size: 16px;")));
    create_date_label_ = new QLabel(this);
    create_date_label_->setObjectName(QStringLiteral("create_date_label_"));
    create_date_label_->setFixedHeight(36);
    create_date_label_->setMinimumWidth(125);
    create_date_label_->setStyleSheet(FontSheet(QStringLiteral(";color: #666666;font-size: 16px;")));

    share_org_button_ = new QPushButton(QStringLiteral("分享机构"), this);
    share_org_button_->setObjectName(QStringLiteral("share_org_button_"));
    share_org_button_->setFixedSize(112, 35);
    share_org_button_->setCursor(Qt::PointingHandCursor);
    // The rule opened in the first piece is closed inside the argument of FontSheet, so the two
    // strings have to be edited together.
    share_org_button_->setStyleSheet(
        QStringLiteral("QPushButton{font-size: 16px;") +
        FontSheet(
            QStringLiteral(";border-radius: 8px;border: 1px solid #CCCCCC;}"
                           "QPushButton::enabled{color: #666666;}QPushButton::hover{background:#E5E5E5;}")));

    member_count_label_ = new QLabel(this);
    member_count_label_->setObjectName(QStringLiteral("member_count_label_"));
    group_count_label_ = new QLabel(this);
    group_count_label_->setObjectName(QStringLiteral("group_count_label_"));
    name_abbr_label_ = new QLabel(this);
    name_abbr_label_->setObjectName(QStringLiteral("name_abbr_label_"));
    for (QLabel* label : {member_count_label_, group_count_label_, name_abbr_label_}) {
        label->setFixedHeight(36);
        // Set explicitly because the texts come from CaptionedText, which relies on its font tag
        // being interpreted.
        label->setTextFormat(Qt::RichText);
        label->setStyleSheet(FontSheet(QStringLiteral(";color: #666666;font-size: 16px;")));
    }
    member_count_label_->setAlignment(Qt::AlignCenter);
    group_count_label_->setAlignment(Qt::AlignCenter);

    member_title_label_ = new QLabel(QStringLiteral("机构成员"), this);
    member_title_label_->setFixedHeight(26);
    member_title_label_->setStyleSheet(FontSheet(QStringLiteral(";color: #333333;font-size: 20px;")));

    QHBoxLayout* name_line = NewLine(8);
    name_line->addWidget(tag_label_);
    // ShowName limits this label to the width of the name, so the space left over goes to the
    // stretch inside edit_box. That keeps the edit button right behind the name instead of at the
    // far edge.
    name_line->addWidget(name_label_, 1);
    auto* edit_box = NewLine(0);
    edit_box->addWidget(edit_org_info_button_, 0, Qt::AlignLeft);
    edit_box->addStretch();
    name_line->addLayout(edit_box);
    auto* name_row = new QWidget(this);
    // A fixed height on the row's widget keeps the row at 35 even while the edit button is hidden.
    name_row->setFixedHeight(35);
    name_row->setLayout(name_line);

    QHBoxLayout* owner_line = NewLine(8);
    owner_line->addWidget(owner_portrait_label_);
    owner_line->addWidget(owner_name_label_, 1);
    owner_line->addWidget(create_date_label_);
    auto* owner_row = new QWidget(this);
    owner_row->setFixedHeight(40);
    owner_row->setLayout(owner_line);

    QHBoxLayout* button_line = NewLine(0);
    button_line->addWidget(import_member_button_, 0, Qt::AlignCenter);
    button_line->addSpacing(18);
    button_line->addWidget(share_org_button_);
    button_line->addStretch();
    auto* button_row = new QWidget(this);
    button_row->setFixedHeight(35);
    button_row->setLayout(button_line);

    QHBoxLayout* count_line = NewLine(0);
    count_line->addWidget(member_count_label_);
    count_line->addSpacing(40);
    count_line->addWidget(group_count_label_);
    count_line->addStretch();
    auto* count_row = new QWidget(this);
    count_row->setFixedHeight(36);
    count_row->setLayout(count_line);

    QHBoxLayout* name_abbr_line = NewLine(8);
    name_abbr_line->addWidget(name_abbr_label_);

    auto* information = new QVBoxLayout;
    information->setContentsMargins(0, 0, 0, 0);
    information->setSpacing(0);
    information->addWidget(name_row);
    information->addSpacing(18);
    information->addWidget(owner_row);
    information->addSpacing(18);
    information->addWidget(button_row);
    information->addSpacing(16);
    information->addWidget(count_row);
    information->addLayout(name_abbr_line);

    QHBoxLayout* top = NewLine(0);
    top->setContentsMargins(64, 0, 64, 0);
    // The logo and the information share the width 1 to 4 until the logo meets its limit of 160;
    // whatever is left then goes to the information.
    top->addWidget(logo_label_, 1, Qt::AlignTop);
    top->addSpacing(24);
    top->addLayout(information, 4);

    QHBoxLayout* title_line = NewLine(0);
    title_line->setContentsMargins(64, 0, 64, 0);
    title_line->addWidget(member_title_label_);
    title_line->addStretch();
    title_line->addWidget(search_bar_);
    auto* title_row = new QWidget(this);
    title_row->setFixedHeight(40);
    title_row->setLayout(title_line);

    // A plain widget, one pixel high, serves as the line; the layout around it gives it the same
    // side margins of 64 as the rows above.
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #D8D8D8;"));
    QHBoxLayout* divider_line = NewLine(0);
    divider_line->setContentsMargins(64, 0, 64, 0);
    divider_line->addWidget(divider);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(32);
    layout->addLayout(top);
    layout->addSpacing(24);
    layout->addWidget(title_row);
    layout->addSpacing(17);
    layout->addLayout(divider_line);
    // Has to follow the last row, since the hint covers only what has been added. The information
    // column is 35 + 18 + 40 + 18 + 35 + 16 + 36 + 36 = 234 high, more than the logo needs, so the
    // card gets 32 + 234 + 24 + 40 + 17 + 1 = 348. A row added or resized above changes this total
    // by itself.
    setFixedHeight(layout->sizeHint().height());

    connect(share_org_button_, &QPushButton::clicked, this,
            &OrganizationInfoItemWidget::OnShareOrgButtonClicked);
}

void OrganizationInfoItemWidget::RefreshOrganization()
{
    // The default picture goes in first, so the previous organisation's logo does not stay visible
    // while the new one loads or when there is none to load.
    logo_label_->setPixmap(QPixmap(kImgOrgDefaultAvatar));
    if (!organization_.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadRoundedImage(logo_label_, organization_.portrait_qc, 8,
                                                  logo_label_->size());
    }
    // The organisation's own texts do not wait for its main circle: shown
    // now, they never belong to the organisation shown before.
    ShowName();
    create_date_label_->setText(organization_.create_at.toString(QStringLiteral("yyyy-MM-dd")) +
                                QStringLiteral("创建"));
    member_count_label_->setText(
        CaptionedText(QStringLiteral("机构成员："), QString::number(organization_.number_of_users)));
    group_count_label_->setText(
        CaptionedText(QStringLiteral("机构圈："), QString::number(organization_.number_of_groups)));
    name_abbr_label_->setText(CaptionedText(QStringLiteral("简介："), organization_.name_abbr));
    // A search typed for the organisation shown before does not carry over. If the field held
    // text, clearing it emits textChanged.
    search_bar_->line_edit()->clear();
    // The owner is not known yet, so the row is reset to a neutral picture and an empty name until
    // the reply fills it.
    owner_portrait_label_->setPixmap(QPixmap(kImgUserDefaultAvatar));
    owner_name_label_->SetFullText(QString());

    // Each refresh sends its own request and leaves earlier ones running, which is why the slot
    // compares organisation ids.
    QNetworkReply* reply = NetworkManager::instance()->GetGroupDetailInfo(organization_.main_group_id);
    connect(reply, &QNetworkReply::finished, this,
            &OrganizationInfoItemWidget::OnGetGroupDetailInfoRequestFinishied);
}

void OrganizationInfoItemWidget::OnGetGroupDetailInfoRequestFinishied()
{
    const ReplyRelease reply = TakeReply(sender());
    // After an error the rest of the card stays valid, and the owner row simply keeps its
    // placeholders.
    if (!reply || reply->error() != QNetworkReply::NoError) {
        return;
    }
    group_detail_ = VLFavoGroupDetail(QJsonDocument::fromJson(reply->readAll()).object());
    // The card may have been given another organisation in the meantime: a reply for id 5 is not
    // drawn once organization_ has id 7.
    if (group_detail_.organization.id != organization_.id) {
        return;
    }
    qCDebug(lcOrganization) << "!!!!!!!!!!" << organization_.name;
    owner_portrait_label_->setPixmap(QPixmap(kImgUserDefaultAvatar));
    if (!group_detail_.owner.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadRoundedImage(owner_portrait_label_, group_detail_.owner.portrait_qc, 8,
                                                  owner_portrait_label_->size());
    }
    owner_name_label_->SetFullText(group_detail_.owner.nickname);
    // Comes after the text, on which the size hint depends. Capped this way, the label cannot take
    // the spare width of the row, and the creation date follows the name directly.
    owner_name_label_->setMaximumWidth(owner_name_label_->sizeHint().width());
}

void OrganizationInfoItemWidget::OnShareOrgButtonClicked()
{
    // The signal carries no organisation, so whoever opens the form has to supply it separately.
    emit SignalForwarder::instance()->ShowOrgShareForm();
}

void OrganizationInfoItemWidget::KeepLogoSquare()
{
    // The layout decides the width and the height copies it: a logo 120 wide becomes 120 high. As
    // the width stays between 100 and 160, so does the height, which remains below the 234 of the
    // information column and does not stretch the card.
    logo_label_->setFixedHeight(logo_label_->width());
}

void OrganizationInfoItemWidget::showEvent(QShowEvent* event)
{
    OrgHeaderWidget::showEvent(event);
    // Squared at showing as well, so the logo's shape does not depend on a resize that comes
    // later.
    KeepLogoSquare();
}

void OrganizationInfoItemWidget::resizeEvent(QResizeEvent* event)
{
    OrgHeaderWidget::resizeEvent(event);
    KeepLogoSquare();
}
