/*
 * Displays other users' text and measures its laid-out lines for folding. Folding leaves the
 * document whole: a bottom viewport margin covers the line that would be cut in half.
 */
#include "activities/ActivityTextLabel.h"

#include "widgets/PaintedLooks.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

ActivityTextLabel::ActivityTextLabel(QWidget* parent) : Label(true, parent)
{
    setAlignment(Qt::AlignTop);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void ActivityTextLabel::SetLook(int pixel_size, const QColor& colour)
{
    SetTextLook(this, pixel_size, colour);
    QPalette palette = this->palette();
    // The base colour fills the area behind the text and would hide what lies beneath.
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
}

int ActivityTextLabel::DocumentHeight() const
{
    return static_cast<int>(document()->size().height());
}

void ActivityTextLabel::ShowWholeLinesWithin(int height)
{
    int visible = height;
    if (height > 0) {
        // The bottom of the last line that ends above `height`.
        int bottom = 0;
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            const qreal top = layout->blockBoundingRect(block).top();
            const QTextLayout* lines = block.layout();
            for (int i = 0; lines && i < lines->lineCount(); ++i) {
                const int line_bottom = static_cast<int>(top + lines->lineAt(i).rect().bottom());
                // Leaves only the inner loop; later blocks lie lower and stop at their first line.
                if (line_bottom > height)
                    break;
                bottom = line_bottom;
            }
        }
        visible = bottom;
    }
    setViewportMargins(0, 0, 0, height > 0 ? height - visible : 0);
}

QVariant ActivityTextLabel::loadResource(int, const QUrl&)
{
    // An invalid variant means "no such resource".
    return QVariant();
}

QString NamedCommentHtml(const QString& name, const QString& text)
{
    // Escaping comes first; the other way round, the inserted breaks would be escaped too.
    QString body = text.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return QStringLiteral("<font color=#526C98>") + name.toHtmlEscaped() + QString::fromUtf8("：</font>") +
           body;
}
