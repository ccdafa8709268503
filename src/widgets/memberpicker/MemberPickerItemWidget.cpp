/*
 * Shows one person as a row and keeps the tick in selected_, which is what IsSelected() reports. A
 * press runs ToggleSelectionOnPress(), which calls SetSelected() to bring flag, check mark and
 * name style into line and then emits clicked for the list. SetSelected() called from elsewhere
 * changes the same three things but emits no clicked, so such a caller has to do its own
 * bookkeeping.
 */
#include "widgets/memberpicker/MemberPickerItemWidget.h"

#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/StyledBackground.h"
#include "widgets/image/ImageLoader.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Both variants use the same font size, so a tick changes weight and colour only.
QString NameStyle(bool selected)
{
    return QStringLiteral("font-family: ") + kUiFontFamily +
           (selected ? QStringLiteral(";font-weight: bold;font-size: 16px;color: #216AE9;")
                     : QStringLiteral(";font-size: 16px;color: #333333;"));
}

}  // namespace

MemberPickerItemWidget::MemberPickerItemWidget(const VLGroupMember& member, QWidget* parent)
    : ListFormItemWidget(parent), member_(member)
{
    setFixedHeight(70);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("background: transparent"));

    // It only shows the state; the row takes the clicks.
    check_box_ = new QCheckBox;
    check_box_->setObjectName(QStringLiteral("check_box_"));
    check_box_->setFixedSize(16, 16);
    check_box_->setCheckable(true);
    check_box_->setEnabled(false);
    check_box_->setAttribute(Qt::WA_TransparentForMouseEvents);
    check_box_->setStyleSheet(QStringLiteral("QCheckBox{}QCheckBox::indicator{width:16px;height:16px;}"
                                             "QCheckBox::indicator:unchecked{image:url(") +
                              kImgUnchecked + QStringLiteral(");}QCheckBox::indicator:checked{image:url(") +
                              kImgChecked + QStringLiteral(");}"));

    avatar_label_ = new QLabel;
    avatar_label_->setObjectName(QStringLiteral("avatar_label_"));
    avatar_label_->setFixedSize(40, 40);
    avatar_label_->setScaledContents(true);
    // Set before any portrait is requested, so a person whose portrait_qc is empty still has a
    // picture.
    avatar_label_->setPixmap(QPixmap(kImgUserDefaultAvatar));
    if (!member_.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadRoundedImage(avatar_label_, member_.portrait_qc, 8,
                                                  avatar_label_->size());
    }

    name_label_ = new QLabel(member_.nickname);
    name_label_->setObjectName(QStringLiteral("name_label_"));
    // A QLabel would otherwise detect rich text by itself; this way markup in a nickname appears
    // as it was typed.
    name_label_->setTextFormat(Qt::PlainText);
    name_label_->setFixedHeight(21);
    name_label_->setStyleSheet(NameStyle(false));

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(check_box_);
    line->addSpacing(24);
    line->addWidget(avatar_label_);
    line->addSpacing(24);
    line->addWidget(name_label_);
    line->addStretch();
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    // Needs its own colour, because the row's bare transparent background rule also applies to its
    // children.
    divider->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Two equal stretches centre the line above the divider: of 70 pixels the divider takes 1 and
    // the avatar 40, which leaves 29 to share.
    layout->addStretch();
    layout->addLayout(line);
    layout->addStretch();
    layout->addWidget(divider);
}

MemberPickerItemWidget::~MemberPickerItemWidget() = default;

void MemberPickerItemWidget::SetSelected(bool selected)
{
    selected_ = selected;
    check_box_->setChecked(selected);
    name_label_->setStyleSheet(NameStyle(selected));
    // The bold name is wider: the row lays it out again.
    name_label_->ensurePolished();
    // Measured after ensurePolished(), so that sizeHint() uses the font of the new style sheet. It
    // is done on unticking too, which lets the minimum shrink back to the regular weight.
    name_label_->setMinimumWidth(name_label_->sizeHint().width());
    name_label_->updateGeometry();
}

void MemberPickerItemWidget::mousePressEvent(QMouseEvent*)
{
    // QPushButton's own handler is not called, so the button never goes down and the release adds
    // no second clicked.
    ToggleSelectionOnPress();
}

void MemberPickerItemWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
