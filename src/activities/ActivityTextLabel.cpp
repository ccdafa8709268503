#include "activities/ActivityTextLabel.h"

#include <QTextDocument>

ActivityTextLabel::ActivityTextLabel(QWidget* parent) : Label(true, parent)
{
    setAlignment(Qt::AlignTop);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

int ActivityTextLabel::DocumentHeight() const
{
    return static_cast<int>(document()->size().height());
}

QVariant ActivityTextLabel::loadResource(int, const QUrl&)
{
    return QVariant();
}

QString NamedCommentHtml(const QString& name, const QString& text)
{
    QString body = text.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return QStringLiteral("<font color=#526C98>") + name.toHtmlEscaped() + QString::fromUtf8("：</font>") +
           body;
}
