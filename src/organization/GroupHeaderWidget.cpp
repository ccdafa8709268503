/*
 * Draws a section's header row and turns its two buttons into signals that carry the section's
 * organisation. SetOrganization stores the organisation and the is_org_group flag and fits the
 * name button to them; the click slots later read the same two members, so it has to be called
 * before a click can mean anything. Selecting the header has no effect, and a click on the name is
 * passed on as a click on the row as well.
 */
#include "organization/GroupHeaderWidget.h"

#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
#include "widgets/StyledBackground.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

const QString kTextNormalGroupHeader = QStringLiteral("非机构圈");

}  // namespace

GroupHeaderWidget::GroupHeaderWidget(QWidget* parent) : ListFormItemWidget(parent)
{
    setFixedHeight(56);
    setObjectName(QStringLiteral("GroupHeaderWidget"));
    setStyleSheet(QStringLiteral("#GroupHeaderWidget{background: #F5F5F5;}"));

    organization_name_button_ = new QPushButton(this);
    organization_name_button_->setObjectName(QStringLiteral("organization_name_button_"));
    organization_name_button_->setCursor(Qt::PointingHandCursor);
    organization_name_button_->setStyleSheet(QStringLiteral("QPushButton{border:0px;font-family: ") +
                                             kUiFontFamily +
                                             QStringLiteral(";font-size: 16px;color: #999999;}"
                                                            "QPushButton:hover{color:#666666;}"));
    // Stays off until SetOrganization names an organisation, so a header not yet filled opens
    // nothing.
    organization_name_button_->setEnabled(false);

    create_group_button_ = new QPushButton(this);
    create_group_button_->setObjectName(QStringLiteral("create_group_button_"));
    create_group_button_->setFixedSize(48, 48);
    create_group_button_->setCursor(Qt::PointingHandCursor);
    create_group_button_->setStyleSheet(ImageButtonStyle(kImgCreation, kImgCreationHover));

    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addSpacing(56);
    layout_->addWidget(organization_name_button_);
    layout_->addStretch();
    layout_->addWidget(create_group_button_);
    layout_->addSpacing(56);

    connect(organization_name_button_, &QPushButton::clicked, this,
            &GroupHeaderWidget::OnOrganizationNameButtonClicked);
    connect(create_group_button_, &QPushButton::clicked, this,
            &GroupHeaderWidget::OnCreateGroupButtonClicked);
}

void GroupHeaderWidget::SetOrganization(bool is_org_group, const VLOrganization& organization)
{
    organization_ = organization;
    is_org_group_ = is_org_group;
    organization_name_button_->setEnabled(is_org_group);
    if (is_org_group) {
        // A name from the server is plain text: "&" would turn into a mnemonic.
        QString name = organization.name;
        // The doubling is done on a local copy: "R&D" goes to the button as "R&&D" and is drawn as
        // "R&D", while organization_ keeps the real name for the signals.
        organization_name_button_->setText(name.replace(QLatin1Char('&'), QStringLiteral("&&")));
        return;
    }
    organization_name_button_->setText(kTextNormalGroupHeader);
    organization_name_button_->hide();
    layout_->addStretch();
}

void GroupHeaderWidget::OnOrganizationNameButtonClicked()
{
    // The disabled button sends no click, but the slot is public and may be called directly.
    if (!is_org_group_) {
        return;
    }
    emit ShowOrganizationViewForm(organization_);
    // The list takes a click on the name as a click on the row.
    emit clicked(false);
}

void GroupHeaderWidget::OnCreateGroupButtonClicked()
{
    // The flag goes along so that a receiver can tell a circle outside every organisation from one
    // inside.
    emit CreateGroupClicked(is_org_group_, organization_);
}

void GroupHeaderWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
