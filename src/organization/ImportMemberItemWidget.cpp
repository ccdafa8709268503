#include "organization/ImportMemberItemWidget.h"

#include "common/constants/ResourcePaths.h"
#include "organization/ImportMemberRowLooks.h"
#include "widgets/ElidedLabel.h"
#include "widgets/StyledBackground.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

ImportMemberItemWidget::ImportMemberItemWidget(const VLOrgMember& member, bool enabled, bool selected,
                                               QWidget* parent)
    : ListFormItemWidget(parent), member_(member), enabled_(enabled), selected_(selected)
{
    setObjectName(QStringLiteral("ImportMemberItemWidget"));
    setFixedHeight(64);
    setStyleSheet(QStringLiteral("border: 0px;background: transparent"));

    portrait_label_ = import_row::NewPortraitLabel(this);
    import_row::ShowPortrait(portrait_label_, member.portrait_qc);
    name_label_ = new ElidedLabel(this);
    name_label_->setObjectName(QStringLiteral("name_label_"));
    name_label_->SetFullText(member.name);
    phone_label_ = import_row::NewPhoneLabel(member.phone, 108, this);

    check_box_ = new QCheckBox(this);
    check_box_->setObjectName(QStringLiteral("check_box_"));
    check_box_->setFixedSize(16, 16);
    check_box_->setCheckable(true);
    check_box_->setAttribute(Qt::WA_TransparentForMouseEvents);
    check_box_->setStyleSheet(QStringLiteral("QCheckBox{}QCheckBox::indicator{width:16px;height:16px;}"
                                             "QCheckBox::indicator:unchecked{image:url(") +
                              kImgUnchecked + QStringLiteral(");}QCheckBox::indicator:checked{image:url(") +
                              kImgChecked + QStringLiteral(");}"));
    check_box_->hide();
    disabled_label_ = new QLabel(this);
    disabled_label_->setObjectName(QStringLiteral("disabled_label_"));
    disabled_label_->setFixedSize(check_box_->size());
    disabled_label_->setStyleSheet(QStringLiteral("border-radius:8px;background: #A8B7D1;"));
    disabled_label_->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(portrait_label_);
    layout->addSpacing(24);
    layout->addWidget(name_label_, 1);
    layout->addSpacing(8);
    layout->addWidget(phone_label_);
    layout->addStretch();
    layout->addSpacing(8);
    layout->addWidget(check_box_);
    layout->addWidget(disabled_label_);
    layout->addSpacing(32);

    if (enabled_) {
        check_box_->show();
        SetSelected(selected_);
    } else {
        disabled_label_->show();
        name_label_->setStyleSheet(import_row::TextStyle(import_row::kDisabledColour));
        phone_label_->setStyleSheet(import_row::TextStyle(import_row::kDisabledColour));
    }
}

ImportMemberItemWidget::~ImportMemberItemWidget() = default;

void ImportMemberItemWidget::SetSelected(bool selected)
{
    if (!enabled_) {
        return;
    }
    selected_ = selected;
    check_box_->setChecked(selected);
    const QString style =
        import_row::TextStyle(selected ? import_row::kSelectedColour : import_row::kNormalColour);
    name_label_->setStyleSheet(style);
    phone_label_->setStyleSheet(style);
}

void ImportMemberItemWidget::UpdateMember(const VLOrgMember& member)
{
    member_ = member;
    import_row::ShowPortrait(portrait_label_, member.portrait_qc);
    name_label_->SetFullText(member.name);
}

void ImportMemberItemWidget::mousePressEvent(QMouseEvent*)
{
    // One press, one click, and no pressed look.
    ToggleSelectionOnPress();
}

void ImportMemberItemWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
