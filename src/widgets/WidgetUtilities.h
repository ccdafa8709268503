#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

class QAbstractScrollArea;
class QPushButton;
class QWidget;

// The size of a file for display: "512 B", "1.50KB", "2.00MB".
QString GetFileSizeText(qint64 size);

// A QR-code picture of the text (UTF-8, 8-bit mode, level Q, version 2 at
// least), exactly `size` large. The symbol fills the whole picture: there is
// no quiet zone, callers lay a white margin around it.
QPixmap CreateQrcodePixmap(const QString& text, const QSize& size);

// The icon of a file's kind, chosen by its extension, and its resource path.
QPixmap GetFileTypeIcon(const QString& file_name);
QString GetFileTypeIconPath(const QString& file_name);

// Gives the area an overlay scroll bar that floats 4 pixels from its right edge.
void SetSuspendedScrollBar(QAbstractScrollArea* area);

// The close button of a card: the close picture, 24 x 24, borderless, with
// the pointing hand and no keyboard focus.
void SetUpCloseIconButton(QPushButton* button);

// A 2-pixel grey line between panels: a vertical one (fixed width) or a
// horizontal one (fixed height).
QWidget* NewSeparator(bool vertical, QWidget* parent);
