#include "organization/ImportMemberItemWidget.h"

#include "common/constants/ResourcePaths.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

ImportMemberItemWidget::ImportMemberItemWidget(const VLOrgMember& member, bool enabled, bool selected,
                                               QWidget* parent)
    : PersonRowWidget(member, 108, parent), enabled_(enabled), selected_(selected)
{
    setObjectName(QStringLiteral("ImportMemberItemWidget"));
    setStyleSheet(QStringLiteral("border: 0px;background: transparent"));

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

    row_layout_->addSpacing(8);
    row_layout_->addWidget(check_box_);
    row_layout_->addWidget(disabled_label_);
    row_layout_->addSpacing(32);

    if (enabled_) {
        check_box_->show();
        SetSelected(selected_);
    } else {
        disabled_label_->show();
        SetTextColour(kDisabledColour);
    }
}

void ImportMemberItemWidget::SetSelected(bool selected)
{
    if (!enabled_) {
        return;
    }
    selected_ = selected;
    check_box_->setChecked(selected);
    SetTextColour(selected ? kSelectedColour : kNormalColour);
}

void ImportMemberItemWidget::mousePressEvent(QMouseEvent*)
{
    // One press, one click, and no pressed look.
    ToggleSelectionOnPress();
}
