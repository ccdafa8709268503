/*
 * Creates the parts of an organisation's header: tag, name, edit button, import button and member
 * search. The constructor sets sizes and looks but no positions. Clicks on the two buttons are
 * passed on as the signals CheckOrgInfo and ImportMember, and ShowName puts the stored
 * organisation's name into its label.
 */
#include "organization/OrgHeaderWidget.h"

#include "common/Logging.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
#include "organization/OrgFormLooks.h"
#include "widgets/ElidedLabel.h"
#include "widgets/SearchBar.h"
#include "widgets/StyledBackground.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using org_form::FontSheet;

OrgHeaderWidget::OrgHeaderWidget(QWidget* parent) : ListFormItemWidget(parent)
{
    tag_label_ = new QLabel(QStringLiteral("机构"), this);
    tag_label_->setObjectName(QStringLiteral("tag_label_"));
    tag_label_->setFixedSize(38, 23);
    tag_label_->setAlignment(Qt::AlignCenter);
    // The first part ends with a semicolon so that FontSheet's font family can follow it.
    tag_label_->setStyleSheet(QStringLiteral("border: 1px solid #216AE9;border-radius:4px;") +
                              FontSheet(QStringLiteral(";color:#216AE9;font-size: 14px;")));

    name_label_ = new ElidedLabel(this);
    name_label_->setObjectName(QStringLiteral("name_label_"));
    name_label_->setFixedHeight(35);
    name_label_->setStyleSheet(FontSheet(QStringLiteral(";color: #333333;font-size: 26px;")));

    edit_org_info_button_ = new QPushButton(this);
    edit_org_info_button_->setObjectName(QStringLiteral("edit_org_info_button_"));
    edit_org_info_button_->setFixedSize(24, 24);
    edit_org_info_button_->setCursor(Qt::PointingHandCursor);
    edit_org_info_button_->setStyleSheet(ImageButtonStyle(kImgEditOrgInfo, kImgEditOrgInfoHover));
    // Starts hidden; nothing here shows it again.
    edit_org_info_button_->hide();

    import_member_button_ = new QPushButton(QStringLiteral("导入成员"), this);
    import_member_button_->setObjectName(QStringLiteral("import_member_button_"));
    import_member_button_->setFixedSize(112, 35);
    import_member_button_->setCursor(Qt::PointingHandCursor);
    import_member_button_->setStyleSheet(
        QStringLiteral("QPushButton{font-size: 16px;") +
        FontSheet(QStringLiteral(";border-radius: 8px;background: #216AE9;}"
                                 "QPushButton::disabled{color: #90B4F4;}QPushButton::enabled{color: #FFFFFF;}"
                                 "QPushButton::hover{background:#1556C7;}")));

    search_bar_ = new SearchBar(16, 162, 40, 8, QStringLiteral("#F5F5F5"), this);
    search_bar_->setObjectName(QStringLiteral("search_bar_"));
    search_bar_->line_edit()->setPlaceholderText(QStringLiteral("搜索机构成员"));

    connect(edit_org_info_button_, &QPushButton::clicked, this, &OrgHeaderWidget::OnEditOrgInfoButtonClicked);
    connect(import_member_button_, &QPushButton::clicked, this,
            &OrgHeaderWidget::OnImportMemberButtonClicked);
}

void OrgHeaderWidget::OnEditOrgInfoButtonClicked()
{
    // className() gives the name of the object's actual class, so a subclass logs under its own
    // name.
    qCDebug(lcOrganization) << metaObject()->className() << "::OnEditOrgInfoButtonClicked";
    emit CheckOrgInfo();
}

void OrgHeaderWidget::OnImportMemberButtonClicked()
{
    qCDebug(lcOrganization) << metaObject()->className() << "::OnImportMemberButtonClicked";
    emit ImportMember();
}

void OrgHeaderWidget::ShowName()
{
    // organization_ must be set before the call. The text goes in first, so that the size hint
    // below is asked for with the new name.
    name_label_->SetFullText(organization_.name);
    // Caps the label at the width its hint asks for, so it takes no more room than that but can
    // still be made narrower.
    name_label_->setMaximumWidth(name_label_->sizeHint().width());
}

void OrgHeaderWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
