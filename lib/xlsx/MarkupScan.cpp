/*
 * Walks the bytes of a part with one forward cursor, jumping from each "<" to the next and
 * choosing by the characters after it which construct to skip or read. Start and end tags keep two
 * running counts, the open elements and the namespace declarations in scope, which are held
 * against the limits as each tag is read. A step that returns false ends the walk, and a recorded
 * refusal is what turns that end into a failure. The names of start and end tags are not matched
 * against each other here.
 */
#include "MarkupScan.h"

#include "ReadLimits.h"

#include <cstring>
#include <string_view>

namespace QXlsx::detail {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class Scan {
public:
    // Keeps pointers into `bytes`, so the array must outlive the scan and stay unchanged
    // meanwhile.
    explicit Scan(const QByteArray& bytes)
        : begin_(bytes.constData()), at_(begin_), end_(begin_ + bytes.size())
    {
    }

    bool Run(QString& error)
    {
        while (SkipTo('<')) {
            ++at_;
            if (!Markup())
                break;
        }
        // A step also returns false when the part runs out; that leaves no reason behind, so an
        // empty refusal_ means the part passes.
        error = refusal_;
        return refusal_.isEmpty();
    }

private:
    // Each step returns false to stop: at the end of the part, or refused.

    bool Markup()
    {
        // These tests come before the fall-through to StartTag, which would take "!--" for an
        // element name and count what stands inside the comment.
        if (Next("!--"))
            return SkipPast("-->");
        if (Next("![CDATA["))
            return SkipPast("]]>");
        if (Next("!DOCTYPE"))
            return Refuse(QStringLiteral("has a document type declaration"));
        if (Next("?"))
            return SkipPast("?>");
        if (Next("/"))
            return EndTag();
        return StartTag();
    }

    bool EndTag()
    {
        if (!SkipPast(">"))
            return false;
        // An end tag without an open element leaves the counts alone; otherwise depth_ would drop
        // below zero and index before the array.
        if (depth_ > 0)
            in_scope_ -= declared_[--depth_];
        return true;
    }

    bool StartTag()
    {
        // at_ is already past the "<", so one is taken off to report the offset of the tag itself.
        const qint64 tag = at_ - begin_ - 1;
        if (SkipName() == 0)
            return Refuse(Malformed(tag));
        int attributes = 0;
        int declarations = 0;
        for (;;) {
            SkipSpaces();
            if (at_ == end_)
                return false;
            if (*at_ == '>') {
                ++at_;
                return Element(false, declarations);
            }
            if (*at_ == '/') {
                if (++at_ == end_)
                    return false;
                if (*at_ != '>')
                    return Refuse(Malformed(tag));
                ++at_;
                return Element(true, declarations);
            }
            const char* name = at_;
            const qint64 nameLength = SkipName();
            SkipSpaces();
            if (at_ == end_)
                return false;
            if (*at_ != '=')
                return Refuse(Malformed(tag));
            ++at_;
            SkipSpaces();
            if (at_ == end_)
                return false;
            const char quote = *at_;
            if (quote != '"' && quote != '\'')
                return Refuse(Malformed(tag));
            ++at_;
            // Counted before the value is read, so the 65th attribute is refused however long its
            // value is.
            if (++attributes > kMaxAttributes)
                return Refuse(QStringLiteral("a start tag at byte %1 carries more than %2 attributes")
                                  .arg(tag)
                                  .arg(kMaxAttributes));
            if (IsNamespaceDeclaration(std::string_view(name, size_t(nameLength)))) {
                ++declarations;
                if (++in_scope_ > kMaxNamespacesInScope)
                    return Refuse(QStringLiteral("more than %1 namespace declarations in scope at byte %2")
                                      .arg(kMaxNamespacesInScope)
                                      .arg(tag));
            }
            // Looking for the same quote that opened the value lets a ">" or the other kind of
            // quote stand inside it.
            if (!SkipTo(quote))
                return false;
            ++at_;
        }
    }

    // The tag just read opens an element, unless it is an empty one.
    bool Element(bool empty, int declarations)
    {
        // Tested for an empty element too, since it would also sit one level deeper. The test
        // keeps the index into declared_ below its size.
        if (depth_ == kMaxXmlDepth)
            return Refuse(QStringLiteral("elements nested deeper than %1").arg(kMaxXmlDepth));
        // An empty element gets no end tag, so its declarations leave the scope at once. If a
        // declares one namespace and holds an empty b that declares another, in_scope_ goes 1, 2,
        // 1, and 0 at the end tag of a.
        if (empty)
            in_scope_ -= declarations;
        else
            declared_[depth_++] = declarations;
        return true;
    }

    static bool IsNamespaceDeclaration(std::string_view name)
    {
        // "xmlns" and "xmlns:p" match, "xmlnsp" does not. The character at index 5 is looked at
        // only when the name is longer than the prefix.
        constexpr std::string_view kXmlns("xmlns");
        return name.substr(0, kXmlns.size()) == kXmlns &&
               (name.size() == kXmlns.size() || name[kXmlns.size()] == ':');
    }

    static QString Malformed(qint64 at) { return QStringLiteral("malformed markup at byte %1").arg(at); }

    bool Refuse(const QString& reason)
    {
        refusal_ = reason;
        return false;
    }

    // Moves past `text` when the part goes on with it.
    bool Next(std::string_view text)
    {
        // The length test keeps memcmp inside the part; on a mismatch the cursor stays put, so the
        // next alternative can be tried.
        if (size_t(end_ - at_) < text.size() || std::memcmp(at_, text.data(), text.size()) != 0)
            return false;
        at_ += text.size();
        return true;
    }

    // Moves to the next `c`; false, at the end, when there is none.
    bool SkipTo(char c)
    {
        const void* found = std::memchr(at_, c, size_t(end_ - at_));
        at_ = found ? static_cast<const char*>(found) : end_;
        return found != nullptr;
    }

    bool SkipPast(std::string_view terminator)
    {
        const size_t found = std::string_view(at_, size_t(end_ - at_)).find(terminator);
        if (found == std::string_view::npos) {
            at_ = end_;
            return false;
        }
        at_ += found + terminator.size();
        return true;
    }

    void SkipSpaces()
    {
        while (at_ != end_ && IsSpace(*at_))
            ++at_;
    }

    // Moves past a name, which ends where a tag's punctuation begins; its length.
    qint64 SkipName()
    {
        const char* name = at_;
        while (at_ != end_ && !IsSpace(*at_) && *at_ != '=' && *at_ != '>' && *at_ != '/')
            ++at_;
        return at_ - name;
    }

    const char* const begin_;
    const char* at_;
    const char* const end_;
    int depth_ = 0;
    // Between tags this is the sum of declared_ over the open elements.
    int in_scope_ = 0;
    int declared_[kMaxXmlDepth] = {};  // by each open element
    QString refusal_;
};

}  // namespace

bool ScanMarkup(const QByteArray& bytes, QString& error)
{
    return Scan(bytes).Run(error);
}

}  // namespace QXlsx::detail
