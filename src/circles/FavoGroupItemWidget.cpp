/*
 * Fills and paints one row of a circle list. SetFavo stores the entry and passes its circle to
 * SetFavoGroup, which sets the texts and a default picture and notes the portrait's address. The
 * next paint queues LoadPortrait, which fetches that address once the row is in view. Selection
 * and hover are flags read by paintEvent, so each change of them ends in update(). The row has no
 * layout: its children sit at fixed coordinates in a height of 88.
 */
#include "circles/FavoGroupItemWidget.h"

#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/PaintedLooks.h"
#include "widgets/image/ImageLoader.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

namespace {

const QString kTextNoIntroduction = QStringLiteral("暂无简介");
// Three middle dots: the badge of a count that no longer fits.
const QString kTextManyUnread = QString(3, QChar(0x00B7));

const QColor kRowColour(0xFF, 0xFF, 0xFF);
const QColor kRowHoverColour(0xF9, 0xF9, 0xF9);
const QColor kMarkerColour(0x21, 0x6A, 0xE9);
const QColor kNameColour(0x33, 0x33, 0x33);
const QColor kSelectedNameColour(0x21, 0x6A, 0xE9);
const QColor kIntroductionColour(0x99, 0x99, 0x99);
const QColor kSelectedIntroductionColour(0x73, 0x8D, 0xBA);
constexpr int kMarkerWidth = 8;

// Names come from users, so the text is set as plain: markup in a circle's name shows as typed.
// The geometry and font must be set before Elided measures against them.
QLabel* NewTextLabel(QWidget* row, const char* name, const QRect& geometry, int pixel_size)
{
    auto* label = new QLabel(row);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    // Inside a button a label would draw with the button's text colour.
    label->setForegroundRole(QPalette::WindowText);
    label->setFont(UiFont(pixel_size));
    return label;
}

// Works on a copy of the label's palette and sets it back. It takes effect because NewTextLabel
// made WindowText the label's foreground role.
void SetTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Cuts the text for the label's present width and font, so a later change of either would need the
// full text again.
QString Elided(const QLabel* label, const QString& text)
{
    return QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, label->width());
}

}  // namespace

// Stores the entry but leaves the texts empty until SetFavo or SetFavoGroup is called. It calls
// ApplyLook rather than SetSelected, so making a row announces nothing.
FavoGroupItemWidget::FavoGroupItemWidget(const VLFavo& favo, QWidget* parent)
    : ListFormItemWidget(parent), favo_(favo)
{
    setFixedHeight(88);

    portrait_label_ = new QLabel(this);
    portrait_label_->setObjectName(QStringLiteral("portrait_label_"));
    // Centred in the row's height: 16 above, 56 of picture, 16 below. The badge is centred
    // likewise with 34 + 20 + 34.
    portrait_label_->setGeometry(56, 16, 56, 56);
    portrait_label_->setScaledContents(true);

    // Styled when it first shows: most rows never have unread activities.
    badge_label_ = new QLabel(this);
    badge_label_->setObjectName(QStringLiteral("badge_label_"));
    badge_label_->setGeometry(32, 34, 20, 20);
    badge_label_->setAlignment(Qt::AlignCenter);
    badge_label_->hide();

    name_label_ = NewTextLabel(this, "name_label_", QRect(136, 22, 232, 21), 16);
    introduction_label_ = NewTextLabel(this, "introduction_label_", QRect(136, 47, 232, 19), 14);

    ApplyLook();
}

// Changes what is shown but not favo_, so selecting the row still announces the id of the stored
// entry. SetFavo keeps the two in step.
void FavoGroupItemWidget::SetFavoGroup(const VLFavoGroup& group)
{
    name_label_->setText(Elided(name_label_, group.name));
    introduction_label_->setText(
        Elided(introduction_label_, group.description.isEmpty() ? kTextNoIntroduction : group.description));
    portrait_label_->setPixmap(QPixmap(kImgGroupDefaultAvatar));
    pending_portrait_url_ = group.portrait_qc;
    update();
}

void FavoGroupItemWidget::LoadPortrait()
{
    // A row is painted once where it was made, before its list lays it out;
    // only a row still in view then asks (the next paint asks again).
    if (pending_portrait_url_.isEmpty() || visibleRegion().isEmpty()) {
        return;
    }
    const QString url = pending_portrait_url_;
    // Emptied before the request, so later paints and calls already queued return at the check
    // above and the portrait is asked for once.
    pending_portrait_url_.clear();
    ImageLoader::instance()->LoadImage(portrait_label_, url, true, portrait_label_->size());
}

void FavoGroupItemWidget::SetFavo(const VLFavo& favo)
{
    favo_ = favo;
    SetFavoGroup(favo_.entity);
}

void FavoGroupItemWidget::SetGroupMessageCount(int count)
{
    message_count_ = count;
    // Sent after the count is stored but before the badge changes: a directly connected slot
    // already reads the new count here.
    emit GroupMessageCountUpdated(count);
    if (count == 0) {
        badge_label_->hide();
        return;
    }
    if (badge_label_->styleSheet().isEmpty()) {
        badge_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                                    QStringLiteral(";border-radius: 10px;font-size: 12px;color: #FFFFFF;"
                                                   "background: #E30404;"));
    }
    // 99 still shows as a number, 100 becomes the three dots.
    badge_label_->setText(count < 100 ? QString::number(count) : kTextManyUnread);
    badge_label_->show();
}

bool FavoGroupItemWidget::IsSelected() const
{
    qCDebug(lcMainWindow) << "FavoGroupItemWidget";
    return selected_;
}

// Announces the circle on each call with true, even if the row was already selected. Deselecting
// is silent.
void FavoGroupItemWidget::SetSelected(bool selected)
{
    selected_ = selected;
    ApplyLook();
    if (selected) {
        emit SignalForwarder::instance()->ChangeCurrentGroup(favo_.entity.id);
    }
}

void FavoGroupItemWidget::ApplyLook()
{
    SetTextColour(name_label_, selected_ ? kSelectedNameColour : kNameColour);
    SetTextColour(introduction_label_, selected_ ? kSelectedIntroductionColour : kIntroductionColour);
    update();
}

// The event is not examined, so a press of the right button counts like one of the left.
void FavoGroupItemWidget::mousePressEvent(QMouseEvent*)
{
    ToggleSelectionOnPress();
}

void FavoGroupItemWidget::enterEvent(QEvent*)
{
    hovered_ = true;
    update();
}

void FavoGroupItemWidget::leaveEvent(QEvent*)
{
    hovered_ = false;
    update();
}

void FavoGroupItemWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background goes first, as it covers the whole row and would hide the marker.
    painter.fillRect(rect(), selected_ || hovered_ ? kRowHoverColour : kRowColour);
    if (selected_) {
        painter.fillRect(0, 0, kMarkerWidth, height(), kMarkerColour);
    }
    // Painted means in view: the portrait is fetched now, after this paint.
    if (!pending_portrait_url_.isEmpty()) {
        QMetaObject::invokeMethod(this, &FavoGroupItemWidget::LoadPortrait, Qt::QueuedConnection);
    }
}
