#include "organization/MemberItemWidget.h"

#include "common/Logging.h"
#include "organization/ImportMemberRowLooks.h"
#include "widgets/ElidedLabel.h"
#include "widgets/StyledBackground.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// The portrait, the spacings and the right margin of the row.
constexpr int kFixedRoom = 88;

}  // namespace

MemberItemWidget::MemberItemWidget(const VLOrgMember& member, bool selected, QWidget* parent)
    : ListFormItemWidget(parent), selected_(selected), member_(member)
{
    setObjectName(QStringLiteral("MemberItemWidget"));
    setFixedHeight(64);
    setStyleSheet(QStringLiteral("background: transparent"));

    portrait_label_ = import_row::NewPortraitLabel(this);
    import_row::ShowPortrait(portrait_label_, member.portrait_qc);
    name_label_ = new ElidedLabel(this);
    name_label_->setObjectName(QStringLiteral("name_label_"));
    name_label_->SetFullText(member.name);
    phone_label_ = import_row::NewPhoneLabel(member.phone, 100, this);
    phone_label_->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(portrait_label_);
    layout->addSpacing(24);
    layout->addWidget(name_label_, 1);
    layout->addSpacing(8);
    layout->addWidget(phone_label_);
    layout->addStretch();
    layout->addSpacing(16);

    SetSelected(selected_);
}

MemberItemWidget::~MemberItemWidget() = default;

bool MemberItemWidget::IsSelected() const
{
    qCDebug(lcOrganization) << "MemberItemWidget";
    return selected_;
}

void MemberItemWidget::SetSelected(bool selected)
{
    selected_ = selected;
    const QString style =
        import_row::TextStyle(selected ? import_row::kSelectedColour : import_row::kNormalColour);
    name_label_->setStyleSheet(style);
    phone_label_->setStyleSheet(style);
    phone_label_->setVisible(selected);
    FitPhone();
}

void MemberItemWidget::UpdateMember(const VLOrgMember& member)
{
    member_ = member;
    import_row::ShowPortrait(portrait_label_, member.portrait_qc);
    name_label_->SetFullText(member.name);
}

void MemberItemWidget::FitPhone()
{
    // A chosen person's phone shows only while the row has room for it
    // beside the name.
    if (!selected_) {
        return;
    }
    const int room = width() - kFixedRoom;
    phone_label_->setVisible(room > phone_label_->width());
}

void MemberItemWidget::resizeEvent(QResizeEvent* event)
{
    ListFormItemWidget::resizeEvent(event);
    FitPhone();
}

void MemberItemWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
