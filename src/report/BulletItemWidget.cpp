/*
 * Builds one list row for a bullet: the portrait on the left, and on the right the nickname and
 * time above the wrapped text. The constructor does all the work from its copy of the bullet, and
 * the size methods pass the list's questions on to the layout made there.
 */
#include "BulletItemWidget.h"

#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/image/ImageLoader.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The rest is joined straight after the font family, so it has to begin with a semicolon.
QString FontSheet(const QString& rest)
{
    return QStringLiteral("font-family: ") + kUiFontFamily + rest;
}

}  // namespace

// The time is converted before the days are compared, as the local date can differ from the UTC
// one: at UTC+8, 17:00 on 1 May is 01:00 on 2 May, shown as "01:00" on that day and with the date
// in front on others.
QString BulletItemWidget::TimeText(const QDateTime& time_utc, const QDate& today)
{
    const QDateTime local = time_utc.toLocalTime();
    if (local.date() == today)
        return local.toString(QStringLiteral("hh:mm"));
    return local.toString(QStringLiteral("MM月dd日 ")) + local.toString(QStringLiteral("hh:mm"));
}

BulletItemWidget::BulletItemWidget(const VLBullet& bullet, QWidget* parent)
    : ListFormCustomWidget(parent), bullet_(bullet)
{
    // The style sheet selects by this name, which keeps the white background from being applied to
    // the child widgets.
    setObjectName(QStringLiteral("MessageItemWidget"));
    setStyleSheet(QStringLiteral("#MessageItemWidget{background: #FFFFFF;}"));

    portrait_widget_ = new QWidget;
    portrait_widget_->setFixedSize(48, 48);
    portrait_label_ = new QLabel(portrait_widget_);
    portrait_label_->setFixedSize(40, 40);
    // The 8 pixels above match the spacing at the top of the right column, and the 8 left over in
    // width separate the portrait from the text.
    portrait_label_->move(0, 8);
    portrait_label_->setScaledContents(true);
    portrait_label_->setPixmap(QPixmap(kImgUserDefaultAvatar));
    if (!bullet_.portrait.isEmpty())
        ImageLoader::instance()->LoadRoundedImage(portrait_label_, bullet_.portrait, 8,
                                                  portrait_label_->size());

    name_label_ = new QLabel;
    name_label_->setObjectName(QStringLiteral("bullet_name_label_"));
    // Plain text shows markup in a nickname as typed instead of rendering it.
    name_label_->setTextFormat(Qt::PlainText);
    name_label_->setFixedHeight(21);
    name_label_->setStyleSheet(FontSheet(QStringLiteral(";font-size: 16px;color: #526C98;")));
    // A style sheet's font reaches the label when it is polished; without this call the metrics
    // below would measure the default font and shorten names at the wrong width.
    name_label_->ensurePolished();
    const QFontMetrics name_metrics(name_label_->font());
    name_label_->setText(name_metrics.horizontalAdvance(bullet_.nickname) > name_width_
                             ? name_metrics.elidedText(bullet_.nickname, Qt::ElideRight, name_width_)
                             : bullet_.nickname);

    time_label_ = new QLabel;
    time_label_->setObjectName(QStringLiteral("bullet_time_label_"));
    time_label_->setFixedHeight(19);
    time_label_->setStyleSheet(
        FontSheet(QStringLiteral(";font-size: 14px;color: #999999;text-align: right;")));
    // The day is taken once, so a row built before midnight keeps its short form afterwards.
    time_label_->setText(TimeText(bullet_.time, QDate::currentDate()));

    header_widget_ = new QWidget;
    auto* header_layout = new QHBoxLayout(header_widget_);
    header_layout->setContentsMargins(0, 0, 0, 0);
    header_layout->setSpacing(0);
    header_layout->addWidget(name_label_);
    header_layout->addStretch();
    header_layout->addWidget(time_label_);

    text_label_ = new QLabel;
    text_label_->setObjectName(QStringLiteral("bullet_text_label_"));
    text_label_->setTextFormat(Qt::PlainText);
    text_label_->setWordWrap(true);
    text_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_label_->setStyleSheet(FontSheet(QStringLiteral(";font-size: 16px;color: #333333;")));
    text_label_->setText(bullet_.content);

    right_widget_ = new QWidget;
    auto* right_layout = new QVBoxLayout(right_widget_);
    right_layout->setContentsMargins(0, 0, 0, 0);
    right_layout->setSpacing(0);
    right_layout->addSpacing(8);
    right_layout->addWidget(header_widget_);
    right_layout->addSpacing(4);
    right_layout->addWidget(text_label_);
    right_layout->addSpacing(8);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(24, 8, 24, 0);
    // Aligned to the top, the portrait stays beside the name when the text runs over several
    // lines.
    layout->addWidget(portrait_widget_, 0, Qt::AlignTop);
    layout->addWidget(right_widget_);
}

QSize BulletItemWidget::sizeHint() const
{
    return layout()->sizeHint();
}

// The wrapped text needs more lines in a narrower row, so the height has to be asked for each
// width.
int BulletItemWidget::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}
