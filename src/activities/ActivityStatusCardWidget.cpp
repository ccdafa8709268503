/*
 * Lays out and paints the common part of the status cards. Children sit at fixed rectangles
 * instead of in a layout, so they stay where the constructor puts them unless a subclass moves
 * them. A subclass passes the tag and the icon, calls SetName and later changes the badge through
 * status_label(). A click on the card travels from clicked through click() to the view button, so
 * a subclass connects to that button alone.
 */
#include "activities/ActivityStatusCardWidget.h"

#include "activities/ElidedText.h"
#include "common/constants/UiTexts.h"
#include "widgets/PaintedLooks.h"

#include <QGraphicsDropShadowEffect>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 336;
// 336 - 96 = 240; the lower 96 pixels hold the name and the badge.
constexpr int kPictureHeight = kHeight - 96;

const QString kTagSheet =
    QStringLiteral("background: rgba(0, 0, 0, 0.50);border: 1px solid #FFFFFF;border-radius: 8px;");
const QString kStatusSheet = QStringLiteral("background: #216AE9;border-radius: 8px;");
const QColor kNameColour(0x33, 0x33, 0x33);

// Plain text in the UI font, on a painted background when `sheet` is set.
QLabel* NewLabel(const QString& object_name, int pixel_size, const QColor& colour, QWidget* parent,
                 const QString& sheet = QString(), int border_width = 0)
{
    QLabel* label = sheet.isEmpty() ? new QLabel(parent) : new FramedLabel(sheet, border_width, parent);
    label->setObjectName(object_name);
    // Names come from outside the program; as plain text, any markup in them is shown literally.
    label->setTextFormat(Qt::PlainText);
    SetTextLook(label, pixel_size, colour);
    return label;
}

}  // namespace

ActivityStatusCardWidget::ActivityStatusCardWidget(const QString& object_name, const QString& tag,
                                                   const QString& view_icon, QWidget* parent)
    : ListFormCustomWidget(parent)
{
    setObjectName(object_name);
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);

    view_button_ = new PictureButton(this);
    view_button_->setObjectName(QStringLiteral("view_button_"));
    view_button_->setGeometry(0, 0, kWidth, kPictureHeight);
    view_button_->setFocusPolicy(Qt::NoFocus);
    view_button_->setCursor(Qt::PointingHandCursor);
    view_button_->setIcon(SharedIcon(view_icon));
    view_button_->setIconSize(QSize(64, 64));

    tag_label_ = NewLabel(QStringLiteral("tag_label_"), 14, Qt::white, this, kTagSheet, 1);
    // Ends at 260 + 44 = 304, which leaves the same 16 pixels on the right as above.
    tag_label_->setGeometry(260, 16, 44, 27);
    tag_label_->setAlignment(Qt::AlignCenter);
    tag_label_->setText(tag);

    name_label_ = NewLabel(QStringLiteral("name_label_"), 16, kNameColour, this);
    // Rows in the lower part are 16 pixels apart: the picture ends at 240, the name runs from 256
    // to 277, the badge from 293 to 320, and 16 remain to the bottom edge.
    name_label_->setGeometry(16, 256, kWidth - 32, 21);
    name_label_->setWordWrap(true);

    status_label_ = NewLabel(QStringLiteral("status_label_"), 14, Qt::white, this, kStatusSheet);
    status_label_->setGeometry(16, 293, 58, 27);
    status_label_->setAlignment(Qt::AlignCenter);
    status_label_->setText(kTextLoading);

    // A click on the view button itself is handled there and does not reach the card as well, so
    // the action runs once.
    connect(this, &QPushButton::clicked, this, &ActivityStatusCardWidget::click);
}

ActivityStatusCardWidget::~ActivityStatusCardWidget() = default;

void ActivityStatusCardWidget::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::white);
}

// Hides the button's own click(), which is not virtual. It forwards to the child instead of
// clicking the card, so the connection to clicked cannot loop.
void ActivityStatusCardWidget::click()
{
    view_button_->click();
}

void ActivityStatusCardWidget::SetName(const QString& name)
{
    // The full name is kept because the label may hold a shortened one; eliding again in showEvent
    // has to start from the whole text.
    name_ = name;
    SetElidedText(name_label_, name_);
}

void ActivityStatusCardWidget::enterEvent(QEvent* event)
{
    // The card owns the effect, and setting a new one deletes the one before, so repeated entries
    // do not pile up.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 20);
    shadow->setBlurRadius(90);
    shadow->setColor(QColor(0, 0, 0, 22));
    setGraphicsEffect(shadow);
    ListFormCustomWidget::enterEvent(event);
}

void ActivityStatusCardWidget::leaveEvent(QEvent* event)
{
    // Deletes the effect as well as removing the shadow.
    setGraphicsEffect(nullptr);
    ListFormCustomWidget::leaveEvent(event);
}

void ActivityStatusCardWidget::showEvent(QShowEvent* event)
{
    ListFormCustomWidget::showEvent(event);
    SetElidedText(name_label_, name_);
}
