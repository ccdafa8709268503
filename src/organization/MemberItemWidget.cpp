#include "organization/MemberItemWidget.h"

#include "common/Logging.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// The portrait, the spacings and the right margin of the row.
constexpr int kFixedRoom = 88;

}  // namespace

MemberItemWidget::MemberItemWidget(const VLOrgMember& member, bool selected, QWidget* parent)
    : PersonRowWidget(member, 100, parent), selected_(selected)
{
    setObjectName(QStringLiteral("MemberItemWidget"));
    setStyleSheet(QStringLiteral("background: transparent"));
    phone_label_->hide();
    row_layout_->addSpacing(16);
    SetSelected(selected_);
}

bool MemberItemWidget::IsSelected() const
{
    qCDebug(lcOrganization) << "MemberItemWidget";
    return selected_;
}

void MemberItemWidget::SetSelected(bool selected)
{
    selected_ = selected;
    SetTextColour(selected ? kSelectedColour : kNormalColour);
    phone_label_->setVisible(selected);
    FitPhone();
}

void MemberItemWidget::FitPhone()
{
    // A chosen person's phone shows only while the row has room for it
    // beside the name.
    if (!selected_) {
        return;
    }
    phone_label_->setVisible(width() - kFixedRoom > phone_label_->width());
}

void MemberItemWidget::resizeEvent(QResizeEvent* event)
{
    PersonRowWidget::resizeEvent(event);
    FitPhone();
}
