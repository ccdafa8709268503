/*
 * Wraps the stream parser so that callers move by element depth and check for errors once, at the
 * end. Every token goes through Step, which keeps the depth and records failures; after the first
 * failure each move returns false, so the callers' loops end by themselves. Callers enter the
 * root, loop over children and then call Finish, without whose verdict a loop that ended early
 * looks like one that reached its end.
 */
#include "PartXmlReader.h"

#include "MarkupScan.h"
#include "PartEncoding.h"
#include "ReadLimits.h"

namespace QXlsx::detail {

PartXmlReader::PartXmlReader(const QByteArray& bytes, const QString& partName) : part_(partName)
{
    // The parser sees only a part that the scan found within the bounds.
    QString text;
    QString error;
    // The scan works on UTF-8, so decoded UTF-16 text is converted for it; byte offsets in its
    // messages then count in that converted form.
    if (!DecodeUnlessUtf8(bytes, text, error) || !ScanMarkup(text.isNull() ? bytes : text.toUtf8(), error)) {
        Fail(error);
        return;
    }
    if (text.isNull())
        xml_.addData(bytes);
    else
        xml_.addData(text);  // read as decoded, whatever its declaration names
}

void PartXmlReader::Fail(const QString& message)
{
    // The first reason is kept, so a later, more general message such as that of EnterRoot does
    // not hide it.
    if (failed_)
        return;
    failed_ = true;
    // Both values go into one arg call, so a "%2" in the part name is not taken for a placeholder.
    error_ = QStringLiteral("%1: %2").arg(part_, message);
}

bool PartXmlReader::Step()
{
    if (failed_)
        return false;
    if (xml_.atEnd()) {
        if (xml_.hasError())
            Fail(QStringLiteral("line %1: %2").arg(xml_.lineNumber()).arg(xml_.errorString()));
        else
            Fail(QStringLiteral("read past its end"));
        return false;
    }
    switch (xml_.readNext()) {
        case QXmlStreamReader::StartElement:
            // Raised on the start and lowered on the end of an element, so at an end token depth_
            // is already that of the parent.
            if (++depth_ > kMaxXmlDepth) {
                Fail(QStringLiteral("elements nested deeper than %1").arg(kMaxXmlDepth));
                return false;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth_;
            break;
        case QXmlStreamReader::DTD:
            Fail(QStringLiteral("has a document type declaration"));
            return false;
        case QXmlStreamReader::Invalid:
            Fail(QStringLiteral("line %1: %2").arg(xml_.lineNumber()).arg(xml_.errorString()));
            return false;
        default:
            break;
    }
    return true;
}

bool PartXmlReader::EnterRoot(QLatin1String localName)
{
    if (NextChild(0) && NameIs(localName))
        return true;
    Fail(QStringLiteral("has no <%1> root").arg(localName));
    return false;
}

bool PartXmlReader::NextChild(int parentDepth)
{
    if (depth_ < parentDepth)  // that parent is closed already
        return false;
    while (xml_.tokenType() != QXmlStreamReader::EndDocument) {
        if (!Step())
            return false;
        const QXmlStreamReader::TokenType token = xml_.tokenType();
        if (token == QXmlStreamReader::StartElement && depth_ == parentDepth + 1)
            return true;
        // With parentDepth 1, the end tag of a child brings depth_ to 1 and the loop goes on; the
        // end tag of the root brings it to 0 and stops it.
        if (token == QXmlStreamReader::EndElement && depth_ < parentDepth)
            return false;
    }
    return false;
}

QString PartXmlReader::Attribute(QLatin1String localName) const
{
    const QXmlStreamAttributes attributes = xml_.attributes();
    for (const QXmlStreamAttribute& attribute : attributes) {
        // The first match wins. A missing attribute gives a null string, so callers that care must
        // test for it.
        if (attribute.name() == localName)
            return attribute.value().toString();
    }
    return {};
}

QString PartXmlReader::ReadText()
{
    QString text;
    // Text of nested elements is included, as only the end tag that takes the depth below this
    // value stops the loop. After an error the text may be cut short.
    const int depth = depth_;
    while (Step()) {
        const QXmlStreamReader::TokenType token = xml_.tokenType();
        if (token == QXmlStreamReader::Characters)
            text += xml_.text();
        else if (token == QXmlStreamReader::EndElement && depth_ < depth)
            break;
    }
    return text;
}

bool PartXmlReader::Finish(QString& error)
{
    // This ends because a Step that returns false has set failed_.
    while (!failed_ && xml_.tokenType() != QXmlStreamReader::EndDocument)
        Step();
    if (failed_)
        error = error_;
    return !failed_;
}

}  // namespace QXlsx::detail
