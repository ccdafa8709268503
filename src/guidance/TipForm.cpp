/*
 * Builds one guidance page from a TipLayout and governs how long its picture stays in memory. The
 * constructor makes the picture label and the button once, puts the button either on the label or
 * in a row of its own, and lets AddItems() place them in the order the layout lists. Showing the
 * page starts a decode on the thread pool, and the watcher hands the image back to this object's
 * thread. A dismissal clears the label and drops the watcher, so the next show decodes again. A
 * click only emits the layout's hide signal; the page does not hide itself.
 */
#include "guidance/TipForm.h"

#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/StyledBackground.h"

#include <QBoxLayout>
#include <QFutureWatcher>
#include <QHideEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QtConcurrent>

namespace {

// Serves both the page and the button row. The pointers are added unchecked, so a caller that
// passes null for a widget must hand in a list without that kind of item.
void AddItems(QBoxLayout* layout, const QVector<TipLayoutItem>& items, QWidget* picture, QWidget* row,
              QWidget* button)
{
    for (const TipLayoutItem& item : items) {
        switch (item.kind) {
            case TipLayoutItem::kPicture:
                layout->addWidget(picture, 0, item.alignment);
                break;
            case TipLayoutItem::kButtonRow:
                layout->addWidget(row, 0, item.alignment);
                break;
            case TipLayoutItem::kButton:
                layout->addWidget(button, 0, item.alignment);
                break;
            case TipLayoutItem::kSpacing:
                layout->addSpacing(item.amount);
                break;
            case TipLayoutItem::kStretch:
                layout->addStretch(item.amount);
                break;
        }
    }
}

QBoxLayout* NewBoxLayout(Qt::Orientation orientation, QWidget* parent)
{
    auto* layout = new QBoxLayout(
        orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, parent);
    // Gaps come from the kSpacing items alone; the style's default spacing would add to them.
    layout->setSpacing(0);
    return layout;
}

}  // namespace

QImage TipPicture(const QString& resource, const QSize& size, qreal device_pixel_ratio)
{
    // Read as an image, not a pixmap: QPixmap's loader would keep the
    // full-size picture (several megabytes each) in the pixmap cache.
    QImage picture =
        QImage(resource).scaled(size * device_pixel_ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Set after scaling: for a 665 x 238 label at ratio 2 the image has 1330 x 476 pixels but
    // still measures 665 x 238 when drawn.
    picture.setDevicePixelRatio(device_pixel_ratio);
    return picture;
}

QPushButton* NewKnowButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("know_push_button_"));
    button->setFixedSize(153, 66);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("border:0px;border-image:url(") + kImgUserKnowButton +
                          QStringLiteral(")"));
    return button;
}

TipForm::TipForm(const TipLayout& layout, QWidget* parent)
    : QWidget(parent), picture_(layout.picture), hide_signal_(layout.hide_signal)
{
    setObjectName(layout.object_name);
    // The id selector keeps the veil on this widget; a bare declaration would also apply to the
    // label and the button.
    setStyleSheet(QLatin1Char('#') + layout.object_name +
                  QStringLiteral("{background: rgba(0, 0, 0, 0.8);}"));

    picture_label_ = new QLabel;
    picture_label_->setObjectName(QStringLiteral("picture_label_"));
    picture_label_->setFixedSize(layout.picture_size);
    picture_label_->setStyleSheet(QStringLiteral("background:transparent;"));

    // On the picture the button is a child of the label and moves with it. Otherwise it starts
    // without a parent and the row's layout adopts it.
    QPushButton* button = NewKnowButton(layout.button_on_picture ? picture_label_ : nullptr);
    connect(button, &QPushButton::clicked, this, &TipForm::OnKnowButtonClicked);
    if (layout.button_on_picture)
        button->move(layout.button_position);
    else
        button_row_widget_ = NewButtonRow(layout, button);

    QBoxLayout* main_layout = NewBoxLayout(layout.orientation, this);
    main_layout->setContentsMargins(layout.margins);
    // The button is already placed, hence the null. The row is null too when the button lies on
    // the picture, so such a layout must not list kButtonRow.
    AddItems(main_layout, layout.items, picture_label_, button_row_widget_, nullptr);
}

QWidget* TipForm::NewButtonRow(const TipLayout& layout, QWidget* button)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("button_row_widget_"));
    // A default QSize is (-1, -1) and thus invalid, so a layout that leaves row_size alone falls
    // through to row_width; with neither, the row is as wide as its items.
    if (layout.row_size.isValid())
        row->setFixedSize(layout.row_size);
    else if (layout.row_width > 0)
        row->setFixedWidth(layout.row_width);
    QBoxLayout* row_layout = NewBoxLayout(layout.row_orientation, row);
    row_layout->setContentsMargins(layout.row_margins);
    AddItems(row_layout, layout.row_items, nullptr, nullptr, button);
    return row;
}

void TipForm::OnKnowButtonClicked()
{
    qCDebug(lcMainWindow) << "OnKnowButtonClicked";
    emit(SignalForwarder::instance()->*hide_signal_)();
}

bool TipForm::HasPicture() const
{
    return !picture_label_->pixmap(Qt::ReturnByValue).isNull();
}

void TipForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A repeated show, such as a restored window, keeps the picture it has or waits for the decode
    // already running.
    if (!HasPicture() && !decode_)
        DecodePicture();
}

void TipForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Dismissed, not a minimised window: the picture goes until the tip
    // shows again.
    if (!event->spontaneous()) {
        picture_label_->clear();
        // Without its watcher a late result has nowhere to go, so the label stays empty. The pool
        // job itself runs on with its own copies of the arguments.
        delete decode_;
        decode_ = nullptr;
    }
}

void TipForm::DecodePicture()
{
    decode_ = new QFutureWatcher<QImage>(this);
    // Connected before setFuture(), so that a decode that ends at once is not missed.
    connect(decode_, &QFutureWatcherBase::finished, this, [this]() {
        picture_label_->setPixmap(QPixmap::fromImage(decode_->result()));
        // Deleted later because this code runs inside the watcher's own signal.
        decode_->deleteLater();
        decode_ = nullptr;
    });
    // The label is read here, on the widget's thread; the worker gets plain values and touches no
    // widget.
    decode_->setFuture(
        QtConcurrent::run(TipPicture, picture_, picture_label_->size(), picture_label_->devicePixelRatioF()));
}

void TipForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
