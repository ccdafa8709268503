#include "activities/ActivityStatusCardWidget.h"

#include "activities/ElidedText.h"
#include "common/constants/AppConstants.h"
#include "common/constants/StyleSheets.h"
#include "common/constants/UiTexts.h"

#include <QGraphicsDropShadowEffect>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 336;
constexpr int kPictureHeight = kHeight - 96;

QLabel* NewLabel(const QString& object_name, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(object_name);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

}  // namespace

ActivityStatusCardWidget::ActivityStatusCardWidget(const QString& object_name, const QString& tag,
                                                   const QString& view_icon, QWidget* parent)
    : ListFormCustomWidget(parent)
{
    setObjectName(object_name);
    setStyleSheet(QLatin1Char('#') + object_name + QStringLiteral("{background-color:#FFFFFF;}"));
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);

    view_button_ = new QPushButton(this);
    view_button_->setObjectName(QStringLiteral("view_button_"));
    view_button_->setGeometry(0, 0, kWidth, kPictureHeight);
    view_button_->setFocusPolicy(Qt::NoFocus);
    view_button_->setCursor(Qt::PointingHandCursor);
    view_button_->setStyleSheet(kTransparentButtonStyle);
    view_button_->setIcon(QIcon(view_icon));
    view_button_->setIconSize(QSize(64, 64));

    tag_label_ =
        NewLabel(QStringLiteral("tag_label_"),
                 QStringLiteral("background: rgba(0, 0, 0, 0.50);border: 1px solid #FFFFFF;border-radius: "
                                "8px;color: #FFFFFF;font-family: ") +
                     kUiFontFamily + QStringLiteral(";font-size: 14px;"),
                 this);
    tag_label_->setGeometry(260, 16, 44, 27);
    tag_label_->setAlignment(Qt::AlignCenter);
    tag_label_->setText(tag);

    name_label_ = NewLabel(QStringLiteral("name_label_"),
                           QStringLiteral("font-family: ") + kUiFontFamily +
                               QStringLiteral(";font-size: 16px;color: #333333;background: transparent;"),
                           this);
    name_label_->setGeometry(16, 256, kWidth - 32, 21);
    name_label_->setWordWrap(true);

    status_label_ =
        NewLabel(QStringLiteral("status_label_"),
                 QStringLiteral("font-family: ") + kUiFontFamily +
                     QStringLiteral(";font-size: 14px;color: #FFFFFF;background: #216AE9;border-radius: "
                                    "8px;"),
                 this);
    status_label_->setGeometry(16, 293, 58, 27);
    status_label_->setAlignment(Qt::AlignCenter);
    status_label_->setText(kTextLoading);

    connect(this, &QPushButton::clicked, this, &ActivityStatusCardWidget::click);
}

ActivityStatusCardWidget::~ActivityStatusCardWidget() = default;

void ActivityStatusCardWidget::click()
{
    view_button_->click();
}

void ActivityStatusCardWidget::SetName(const QString& name)
{
    name_ = name;
    SetElidedText(name_label_, name_);
}

void ActivityStatusCardWidget::enterEvent(QEvent* event)
{
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 20);
    shadow->setBlurRadius(90);
    shadow->setColor(QColor(0, 0, 0, 22));
    setGraphicsEffect(shadow);
    ListFormCustomWidget::enterEvent(event);
}

void ActivityStatusCardWidget::leaveEvent(QEvent* event)
{
    setGraphicsEffect(nullptr);
    ListFormCustomWidget::leaveEvent(event);
}

void ActivityStatusCardWidget::showEvent(QShowEvent* event)
{
    ListFormCustomWidget::showEvent(event);
    SetElidedText(name_label_, name_);
}
