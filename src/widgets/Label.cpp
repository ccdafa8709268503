#include "widgets/Label.h"

#include "common/Logging.h"

#include <QEvent>
#include <QScrollBar>

Label::Label(bool fixed_height, QWidget* parent) : QTextBrowser(parent), fixed_height_(fixed_height)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setContentsMargins(0, 0, 0, 0);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(document(), &QTextDocument::contentsChanged, this, &Label::AdjustHeight);
    // The text never scrolls inside the label, not even under the wheel.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != 0) {
            verticalScrollBar()->setValue(0);
        }
    });
}

void Label::AdjustHeight()
{
    if (fixed_height_) {
        return;
    }
    const int height = static_cast<int>(document()->size().height());
    qCDebug(lcWidgets) << "document  rheight " << height;
    setFixedHeight(height);
}

bool Label::event(QEvent* event)
{
    if (event->type() == QEvent::Show) {
        AdjustHeight();
    }
    return QTextBrowser::event(event);
}

void Label::resizeEvent(QResizeEvent* event)
{
    // The base handling lays the text out at the new width first, so a
    // narrower label that wraps into more lines grows at once.
    QTextBrowser::resizeEvent(event);
    AdjustHeight();
}
