/*
 * Keeps the full text apart from the shown text and cuts it anew on each resize and each new text.
 */
#include "widgets/ElidedLabel.h"

#include <QFontMetrics>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    // Markup in the text is shown literally, which also keeps the measured width true to what is
    // drawn.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::SetFullText(const QString& text)
{
    full_text_ = text;
    Elide();
    updateGeometry();
}

int ElidedLabel::FullTextWidth() const
{
    // The style sheet's font counts, also before the label was first shown.
    ensurePolished();
    return QFontMetrics(font()).horizontalAdvance(full_text_);
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // Measured from the full text: a hint from the cut text would keep the label narrow for good.
    return QSize(FullTextWidth() + margins.left() + margins.right(), QLabel::sizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Elide();
}

void ElidedLabel::Elide()
{
    setText(QFontMetrics(font()).elidedText(full_text_, Qt::ElideRight, contentsRect().width()));
}
