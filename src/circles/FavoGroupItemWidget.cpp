#include "circles/FavoGroupItemWidget.h"

#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/StyledBackground.h"
#include "widgets/image/ImageLoader.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

const QString kTextNoIntroduction = QStringLiteral("暂无简介");
// Three middle dots: the badge of a count that no longer fits.
const QString kTextManyUnread = QString(3, QChar(0x00B7));

const QString kRowStyle = QStringLiteral("background: #FFFFFF");
const QString kRowHoverStyle = QStringLiteral("background: #F9F9F9");

QString FontStyle(int pixel_size, const char* colour)
{
    return QStringLiteral("font-family: ") + kUiFontFamily + QStringLiteral(";font-size: ") +
           QString::number(pixel_size) + QStringLiteral("px;color: ") + QLatin1String(colour) +
           QStringLiteral(";");
}

QString Elided(const QLabel* label, const QString& text)
{
    return QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, label->width());
}

}  // namespace

FavoGroupItemWidget::FavoGroupItemWidget(const VLFavo& favo, QWidget* parent)
    : ListFormItemWidget(parent), favo_(favo)
{
    setFixedHeight(88);
    setStyleSheet(kRowStyle);

    selection_marker_ = new QWidget(this);
    selection_marker_->setObjectName(QStringLiteral("selection_marker_"));
    selection_marker_->setGeometry(0, 0, 8, 88);

    portrait_label_ = new QLabel(this);
    portrait_label_->setObjectName(QStringLiteral("portrait_label_"));
    portrait_label_->setGeometry(56, 16, 56, 56);
    portrait_label_->setScaledContents(true);

    badge_label_ = new QLabel(this);
    badge_label_->setObjectName(QStringLiteral("badge_label_"));
    badge_label_->setGeometry(32, 34, 20, 20);
    badge_label_->setAlignment(Qt::AlignCenter);
    badge_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                                QStringLiteral(";border-radius: 10px;font-size: 12px;color: #FFFFFF;"
                                               "background: #E30404;"));
    badge_label_->hide();

    name_label_ = new QLabel(this);
    name_label_->setObjectName(QStringLiteral("name_label_"));
    name_label_->setGeometry(136, 22, 232, 21);
    name_label_->setTextFormat(Qt::PlainText);

    introduction_label_ = new QLabel(this);
    introduction_label_->setObjectName(QStringLiteral("introduction_label_"));
    introduction_label_->setGeometry(136, 47, 232, 19);
    introduction_label_->setTextFormat(Qt::PlainText);

    ApplyLook(false);
}

void FavoGroupItemWidget::SetFavoGroup(const VLFavoGroup& group)
{
    name_label_->setText(Elided(name_label_, group.name));
    introduction_label_->setText(
        Elided(introduction_label_, group.description.isEmpty() ? kTextNoIntroduction : group.description));
    portrait_label_->setPixmap(QPixmap(kImgGroupDefaultAvatar));
    if (!group.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadImage(portrait_label_, group.portrait_qc, true, portrait_label_->size());
    }
}

void FavoGroupItemWidget::SetFavo(const VLFavo& favo)
{
    favo_ = favo;
    SetFavoGroup(favo_.entity);
}

void FavoGroupItemWidget::SetGroupMessageCount(int count)
{
    message_count_ = count;
    emit GroupMessageCountUpdated(count);
    if (count == 0) {
        badge_label_->hide();
        return;
    }
    badge_label_->setText(count < 100 ? QString::number(count) : kTextManyUnread);
    badge_label_->show();
}

bool FavoGroupItemWidget::IsSelected() const
{
    qCDebug(lcMainWindow) << "FavoGroupItemWidget";
    return selected_;
}

void FavoGroupItemWidget::SetSelected(bool selected)
{
    selected_ = selected;
    ApplyLook(selected);
    if (selected) {
        emit SignalForwarder::instance()->ChangeCurrentGroup(favo_.entity.id);
    }
}

void FavoGroupItemWidget::ApplyLook(bool selected)
{
    setStyleSheet(selected ? kRowHoverStyle : kRowStyle);
    selection_marker_->setStyleSheet(selected ? QStringLiteral("background: #216AE9;")
                                              : QStringLiteral("background: transparent;"));
    name_label_->setStyleSheet(FontStyle(16, selected ? "#216AE9" : "#333333"));
    introduction_label_->setStyleSheet(FontStyle(14, selected ? "#738DBA" : "#999999"));
}

void FavoGroupItemWidget::mousePressEvent(QMouseEvent*)
{
    ToggleSelectionOnPress();
}

void FavoGroupItemWidget::enterEvent(QEvent*)
{
    setStyleSheet(kRowHoverStyle);
}

void FavoGroupItemWidget::leaveEvent(QEvent*)
{
    if (!selected_) {
        setStyleSheet(kRowStyle);
    }
}

void FavoGroupItemWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
