#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace QXlsx::detail {

// A pull parser over one XML part of a package that walks elements by depth
// and refuses what no spreadsheet part contains: a DTD (so no entity can
// expand), nesting deeper than kMaxXmlDepth, start tags beyond the bounds of
// ScanMarkup (checked before the parser sees the part), an encoding other
// than UTF-8 or UTF-16, and text that is not validly encoded. Names are
// compared by their local part, so transitional and strict namespaces read
// alike.
class PartXmlReader {
public:
    PartXmlReader(const QByteArray& bytes, const QString& partName);

    // Moves to the root element; fails unless its local name is `localName`.
    bool EnterRoot(QLatin1String localName);

    // Moves to the next element whose parent is the element open at
    // `parentDepth` (0: the document, so the root element), skipping deeper
    // ones; false at the end of that parent or on an error.
    bool NextChild(int parentDepth);

    int Depth() const { return depth_; }  // of the current element; the root is 1
    bool NameIs(QLatin1String localName) const { return xml_.name() == localName; }

    // The attribute of the current element with this local name, any namespace.
    QString Attribute(QLatin1String localName) const;

    // All text inside the current element, which is then closed.
    QString ReadText();

    // Reads to the end of the part, so a damage after the last element read
    // is still found. The verdict on the whole part, with the reason in `error`.
    bool Finish(QString& error);

    void Fail(const QString& message);
    bool Failed() const { return failed_; }

private:
    // One token, kept within the bounds; false on an error.
    bool Step();

    QXmlStreamReader xml_;
    QString part_;
    int depth_ = 0;
    bool failed_ = false;
    QString error_;
};

}  // namespace QXlsx::detail
