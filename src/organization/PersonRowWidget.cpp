#include "organization/PersonRowWidget.h"

#include "common/constants/ResourcePaths.h"
#include "organization/OrgFormLooks.h"
#include "widgets/ElidedLabel.h"
#include "widgets/StyledBackground.h"
#include "widgets/image/ImageLoader.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

const char* const PersonRowWidget::kNormalColour = "#333333";
const char* const PersonRowWidget::kSelectedColour = "#216AE9";
const char* const PersonRowWidget::kDisabledColour = "#738DBA";

PersonRowWidget::PersonRowWidget(const VLOrgMember& member, int phone_width, QWidget* parent)
    : ListFormItemWidget(parent), member_(member)
{
    setFixedHeight(64);

    portrait_label_ = new QLabel(this);
    portrait_label_->setObjectName(QStringLiteral("portrait_label_"));
    portrait_label_->setFixedSize(40, 40);
    portrait_label_->setScaledContents(true);
    portrait_label_->setPixmap(QPixmap(kImgUserDefaultAvatar));
    ShowPortrait();
    name_label_ = new ElidedLabel(this);
    name_label_->setObjectName(QStringLiteral("name_label_"));
    name_label_->SetFullText(member.name);
    phone_label_ = new QLabel(this);
    phone_label_->setObjectName(QStringLiteral("phone_label_"));
    phone_label_->setTextFormat(Qt::PlainText);
    SetTextColour(kNormalColour);
    phone_label_->ensurePolished();
    phone_label_->setFixedWidth(
        qMax(phone_width, phone_label_->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 4));
    phone_label_->setText(member.phone);

    row_layout_ = new QHBoxLayout(this);
    row_layout_->setContentsMargins(0, 0, 0, 0);
    row_layout_->setSpacing(0);
    row_layout_->addWidget(portrait_label_);
    row_layout_->addSpacing(24);
    row_layout_->addWidget(name_label_, 1);
    row_layout_->addSpacing(8);
    row_layout_->addWidget(phone_label_);
    row_layout_->addStretch();
}

void PersonRowWidget::UpdateMember(const VLOrgMember& member)
{
    member_ = member;
    ShowPortrait();
    name_label_->SetFullText(member.name);
}

void PersonRowWidget::ShowPortrait()
{
    if (!member_.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadRoundedImage(portrait_label_, member_.portrait_qc, 8,
                                                  portrait_label_->size());
    }
}

void PersonRowWidget::SetTextColour(const char* colour)
{
    const QString style = org_form::FontSheet(QStringLiteral(";font-size: 16px;color: ") +
                                              QLatin1String(colour) + QStringLiteral(";"));
    name_label_->setStyleSheet(style);
    phone_label_->setStyleSheet(style);
}

void PersonRowWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
