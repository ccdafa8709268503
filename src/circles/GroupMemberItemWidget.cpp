/*
 * Draws one row of a circle's member list, with portrait, alias and, where the row is removable, a
 * button that takes the member out of the circle. A click leads through a confirmation to a server
 * request, and only a successful reply makes the row emit DeletCurrentItem. The row does not
 * delete itself; that is left to whoever listens to the signal. A refusal or a failed request
 * leaves the row as it is, ready for another try.
 */
#include "circles/GroupMemberItemWidget.h"

#include "common/AliveGuard.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/StyledBackground.h"
#include "widgets/image/ImageLoader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>

GroupMemberItemWidget::GroupMemberItemWidget(const VLGroupMemberEntry& entry, bool removable, QWidget* parent)
    : ListFormItemWidget(parent), entry_(entry), removable_(removable)
{
    setObjectName(QStringLiteral("GroupMemberItemWidget"));
    setFixedHeight(70);
    setStyleSheet(QStringLiteral("background: transparent"));

    portrait_label_ = new QLabel;
    portrait_label_->setObjectName(QStringLiteral("portrait_label_"));
    portrait_label_->setFixedSize(40, 40);
    portrait_label_->setScaledContents(true);
    portrait_label_->setPixmap(QPixmap(kImgUserDefaultAvatar));
    // The default portrait set above stays in place for a member without a picture of their own.
    if (!entry_.member.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadRoundedImage(portrait_label_, entry_.member.portrait_qc, 8,
                                                  portrait_label_->size());
    }
    name_label_ = new QLabel(entry_.alias);
    name_label_->setObjectName(QStringLiteral("name_label_"));
    // The alias is shown literally; with automatic detection, one containing markup would be
    // rendered as rich text.
    name_label_->setTextFormat(Qt::PlainText);
    name_label_->setFixedHeight(21);
    name_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                               QStringLiteral(";font-size: 16px;color: #333333;"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(portrait_label_);
    layout->addSpacing(24);
    layout->addWidget(name_label_);
    layout->addStretch();
    // Rows that are not removable get no button at all, so nothing in them can start a removal.
    if (removable_) {
        remove_button_ = new QPushButton(QStringLiteral("移除"));
        remove_button_->setObjectName(QStringLiteral("remove_button_"));
        remove_button_->setCursor(Qt::PointingHandCursor);
        remove_button_->setFixedSize(28, 19);
        // A text only: no frame or fill of the platform's button.
        remove_button_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                                      QStringLiteral(";font-size: 14px;color: #BA293B;border: 0px;"
                                                     "background: transparent;padding: 0px;"));
        connect(remove_button_, &QPushButton::clicked, this,
                &GroupMemberItemWidget::OnRemoveMemberButtonClicked);
        layout->addWidget(remove_button_);
    }

    // The bottom pixel row, outside the layout.
    auto* separator = new QWidget(this);
    separator->setFixedSize(578, 1);
    // The row is 70 pixels high, so y = 69 is its last line.
    separator->move(0, 69);
    separator->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
}

GroupMemberItemWidget::~GroupMemberItemWidget() = default;

void GroupMemberItemWidget::OnRemoveMemberButtonClicked()
{
    // While the question is open the list may load again and drop this row.
    const int membership_id = entry_.id;
    if (!MessageBoxForm::Ask(QStringLiteral("移除\"") + entry_.alias + QStringLiteral("\"？"), {this})) {
        return;
    }
    // The request takes a list, here with a single entry: the membership's id, copied before the
    // question opened, and not an id from entry_.member.
    QNetworkReply* reply = NetworkManager::instance()->RemoveGroupMember({membership_id});
    if (reply) {
        ConnectOwnedReply(reply, this, &GroupMemberItemWidget::OnRemoveMemberFinished);
    }
}

// On failure the toast is the only effect, and the button can be clicked again.
void GroupMemberItemWidget::OnRemoveMemberFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply) {
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::ShowToast(QStringLiteral("删除失败，请重试"));
        return;
    }
    // Emitted last, since a listener may drop this row in response.
    emit DeletCurrentItem();
}

// A QWidget subclass does not paint its style sheet background by itself, so it is drawn here.
void GroupMemberItemWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
