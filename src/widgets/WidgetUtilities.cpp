/*
 * Small helpers shared by widgets: they format a file size, paint a QR code, pick a file's icon,
 * and set up a scroll bar, a close button or a separator. They keep no state between calls, so the
 * order of calls between them does not matter. The icon lookup has two steps, a name mapped to a
 * resource path and that path loaded as a pixmap, so callers can stop at the path. The widget
 * helpers build on Qt's parent ownership and free nothing themselves.
 */
#include "widgets/WidgetUtilities.h"

#include "common/constants/ResourcePaths.h"
#include "widgets/list/SuspendedScrollBar.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <qrencode.h>

#include <memory>

namespace {

// Codes from libqrencode must be released with QRcode_free, so the smart pointer gets its own
// deleter; unique_ptr does not call it for null.
struct QrcodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using QrcodePtr = std::unique_ptr<QRcode, QrcodeDeleter>;

}  // namespace

QString GetFileSizeText(qint64 size)
{
    // Taken as unsigned, so a negative size lands in the first branch.
    const quint64 bytes = static_cast<quint64>(size);
    if (bytes >= 1048576ULL) {
        return QString::number(static_cast<double>(bytes) / 1048576.0, 'f', 2) + QStringLiteral("MB");
    }
    // 1023 still prints as "1023 B", while 1536 is 1536 / 1024 and prints as "1.50KB".
    if (bytes >= 1024ULL) {
        return QString::number(static_cast<double>(bytes) / 1024.0, 'f', 2) + QStringLiteral("KB");
    }
    return QString::number(bytes) + QStringLiteral(" B");
}

QPixmap CreateQrcodePixmap(const QString& text, const QSize& size)
{
    const QByteArray utf8 = text.toUtf8();
    QrcodePtr code(QRcode_encodeString(utf8.constData(), 2, QR_ECLEVEL_Q, QR_MODE_8, 1));

    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(0, 0, size.width(), size.height());

    // The encoder returns null when it fails, for example on text too long for a QR code; the
    // picture then stays plain white.
    if (code) {
        // The 1 guards the divisions below against zero. A version 2 code has 25 modules a side,
        // so a 200-pixel width gives modules of 8 pixels, and 110 pixels gives 4.4, which is why
        // the sizes are doubles.
        const int modules = code->width > 0 ? code->width : 1;
        const double module_width = static_cast<double>(size.width()) / modules;
        const double module_height = static_cast<double>(size.height()) / modules;
        painter.setBrush(Qt::black);
        for (int row = 0; row < code->width; ++row) {
            for (int column = 0; column < code->width; ++column) {
                // The modules are stored row by row, one byte each; the lowest bit alone says dark
                // or light, the other bits must be masked out.
                if (code->data[row * code->width + column] & 0x01) {
                    painter.drawRect(
                        QRectF(column * module_width, row * module_height, module_width, module_height));
                }
            }
        }
    }
    painter.end();
    return QPixmap::fromImage(image);
}

QString GetFileTypeIconPath(const QString& file_name)
{
    const QString name = file_name.toLower();
    auto ends_with = [&name](const char* suffix) { return name.endsWith(QLatin1String(suffix)); };
    if (ends_with(".pdf")) {
        return kImgFilePdf;
    }
    if (ends_with(".doc") || ends_with(".docx")) {
        return kImgFileDoc;
    }
    if (ends_with(".ppt") || ends_with(".pptx")) {
        return kImgFilePpt;
    }
    if (ends_with(".xls") || ends_with(".xlsx")) {
        return kImgFileXls;
    }
    return kImgFileOther;
}

QPixmap GetFileTypeIcon(const QString& file_name)
{
    return QPixmap(GetFileTypeIconPath(file_name));
}

void SetSuspendedScrollBar(QAbstractScrollArea* area)
{
    auto* bar = new SuspendedScrollBar(area, Qt::Vertical);
    // The layout is installed on the area itself, so the area must not have a layout yet, and this
    // should run once for each area.
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(bar);
    layout->addSpacing(4);
}

void SetUpCloseIconButton(QPushButton* button)
{
    button->setFixedSize(24, 24);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(kImgClose));
    // Reads the size fixed above, so the icon follows the button if that size changes; it must
    // come after setFixedSize.
    button->setIconSize(button->size());
    button->setStyleSheet(QStringLiteral("border: 0px;"));
}

QWidget* NewSeparator(bool vertical, QWidget* parent)
{
    auto* separator = new QFrame(parent);
    if (vertical) {
        separator->setFixedWidth(2);
    } else {
        separator->setFixedHeight(2);
    }
    separator->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
    return separator;
}
