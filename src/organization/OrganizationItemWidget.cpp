/*
 * Draws one organisation as a row of fixed size whose look depends on two things, selection and
 * the pointer. The constructor sets everything that stays the same: picture, shortened name and
 * tag. Afterwards only style sheets change: SetSelected switches the row and its name together,
 * while the enter and leave handlers touch the background of an unselected row only. A mouse press
 * goes to the base class's selection logic.
 */
#include "organization/OrganizationItemWidget.h"

#include "common/Logging.h"
#include "common/constants/ResourcePaths.h"
#include "organization/OrgFormLooks.h"
#include "widgets/StyledBackground.h"
#include "widgets/image/ImageLoader.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

using org_form::FontSheet;

namespace {

// The room left for the name in a row without the tag: 48 + 56 + 16 + 410 + 48 = 578, the fixed
// width.
constexpr int kNameMaxWidth = 410;

// The selector names the row's object name, which keeps the background off the child labels; it
// has to match setObjectName in the constructor.
const QString kRowStyle = QStringLiteral("#OrganizationItemWidget{background: transparent}");

QString NameStyle(bool selected)
{
    return selected ? FontSheet(QStringLiteral(";font-weight: bold;font-size: 18px;color: #216AE9;"))
                    : FontSheet(QStringLiteral(";font-size: 18px;color: #333333;"));
}

}  // namespace

OrganizationItemWidget::OrganizationItemWidget(const VLOrganization& organization, bool main, QWidget* parent)
    : ListFormItemWidget(parent), organization_(organization), main_(main)
{
    setFixedSize(578, 104);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("OrganizationItemWidget"));
    setStyleSheet(kRowStyle);

    portrait_label_ = new QLabel(this);
    portrait_label_->setObjectName(QStringLiteral("portrait_label_"));
    portrait_label_->setFixedSize(56, 56);
    portrait_label_->setScaledContents(true);
    // Stands in until the organisation's own picture has loaded, and stays if there is none.
    portrait_label_->setPixmap(QPixmap(kImgGroupDefaultAvatar));
    if (!organization.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadImage(portrait_label_, organization.portrait_qc, true,
                                           portrait_label_->size());
    }

    name_label_ = new QLabel(this);
    name_label_->setObjectName(QStringLiteral("name_label_"));
    // A name containing markup is shown literally.
    name_label_->setTextFormat(Qt::PlainText);
    name_label_->setMaximumWidth(kNameMaxWidth);
    name_label_->setStyleSheet(NameStyle(false));
    // Measured in the sheet's font.
    name_label_->ensurePolished();
    // The label keeps only the shortened text; the full name remains available through
    // organization().
    name_label_->setText(
        QFontMetrics(name_label_->font()).elidedText(organization.name, Qt::ElideRight, kNameMaxWidth));

    tag_label_ = new QLabel(QStringLiteral("主机构"), this);
    tag_label_->setObjectName(QStringLiteral("tag_label_"));
    tag_label_->setFixedSize(72, 24);
    tag_label_->setStyleSheet(FontSheet(QStringLiteral(";font-size: 18px;color: #738DBA;")));
    // A hidden tag takes no room in the layout.
    tag_label_->setVisible(main);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addSpacing(48);
    layout->addWidget(portrait_label_);
    layout->addWidget(name_label_);
    layout->addStretch();
    layout->addWidget(tag_label_);
    layout->addSpacing(48);
}

bool OrganizationItemWidget::IsSelected() const
{
    qCDebug(lcOrganization) << "OrganizationItemWidget";
    return selected_;
}

void OrganizationItemWidget::SetSelected(bool selected)
{
    selected_ = selected;
    // Replaces the hover background too, so a row clicked under the pointer shows its selection at
    // once.
    setStyleSheet(selected ? QStringLiteral("#OrganizationItemWidget{border-radius:8px;background: #F2F2F3;}")
                           : kRowStyle);
    name_label_->setStyleSheet(NameStyle(selected));
}

void OrganizationItemWidget::enterEvent(QEvent* event)
{
    // Without this test, moving the pointer over the selected row would wipe its highlight.
    if (!selected_) {
        setStyleSheet(QStringLiteral("#OrganizationItemWidget{border-radius:8px;background: #F9F9F9;}"));
    }
    ListFormItemWidget::enterEvent(event);
}

void OrganizationItemWidget::leaveEvent(QEvent* event)
{
    if (!selected_) {
        setStyleSheet(kRowStyle);
    }
    ListFormItemWidget::leaveEvent(event);
}

void OrganizationItemWidget::mousePressEvent(QMouseEvent*)
{
    ToggleSelectionOnPress();
}

void OrganizationItemWidget::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not draw its style sheet background by itself, so it is painted
    // here.
    PaintStyledBackground(this);
}
