/*
 * Builds one of three placeholder layouts, chosen once in the constructor by the type. Stretches
 * place the content, so it keeps its proportions at any height. In the failure layout a click on
 * the button ends in ReloadContent; the widget loads nothing itself, so the owner of the list has
 * to react to the signal.
 */
#include "widgets/ContentExceptionWidget.h"

#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/StyledBackground.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* PictureLabel(const QString& image, const QSize& size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(size);
    // The picture is stretched to the fixed size whatever its own proportions, so the size passed
    // in should match the image's ratio.
    label->setScaledContents(true);
    label->setPixmap(QPixmap(image));
    return label;
}

}  // namespace

ContentExceptionWidget::ContentExceptionWidget(int type, QWidget* parent)
    : ListFormItemWidget(parent), type_(type)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    if (type_ == 0) {
        // Stretches 2 and 4 put a third of the spare height above: in a row 898 high the picture
        // leaves 600, so 200 go above and 400 below.
        layout->addStretch(2);
        layout->addWidget(PictureLabel(kImgBlank, QSize(386, 298), this), 0, Qt::AlignHCenter);
        layout->addStretch(4);
    } else if (type_ == 2) {
        auto* text = new QLabel(QStringLiteral("暂无人申请连麦"), this);
        text->setObjectName(QStringLiteral("empty_text_label_"));
        text->setStyleSheet(QStringLiteral("font-size: 16px;font-family: ") + kUiFontFamily +
                            QStringLiteral(";color: #9a9fb4"));
        // Equal stretch with bottom and top alignment makes the picture and the text meet at the
        // border between the two halves.
        layout->addWidget(PictureLabel(kImgEmptyIcon, QSize(238, 105), this), 1,
                          Qt::AlignHCenter | Qt::AlignBottom);
        layout->addWidget(text, 1, Qt::AlignHCenter | Qt::AlignTop);
    } else {
        auto* reload = new QPushButton(QStringLiteral("点击重新加载"), this);
        reload->setObjectName(QStringLiteral("reload_button_"));
        reload->setFixedSize(180, 56);
        reload->setCursor(Qt::PointingHandCursor);
        reload->setStyleSheet(
            QStringLiteral("QPushButton{font-size: 16px;font-family: ") + kUiFontFamily +
            QStringLiteral(";font-weight: bold;border-radius: 8px;background: #A8B7D1;color: "
                           "#FFFFFF;}QPushButton::hover{background:#526C98;}"));
        connect(reload, &QPushButton::clicked, this, &ContentExceptionWidget::OnReloadButtonClicked);
        layout->addStretch(2);
        layout->addWidget(PictureLabel(kImgFailed, QSize(386, 298), this), 0, Qt::AlignHCenter);
        // Picture, gap and button take 298 + 40 + 56 = 394 in height; the stretches share out the
        // rest.
        layout->addSpacing(40);
        layout->addWidget(reload, 0, Qt::AlignHCenter);
        layout->addStretch(4);
    }
}

void ContentExceptionWidget::OnReloadButtonClicked()
{
    emit ReloadContent();
}

void ContentExceptionWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
