#include "SheetLimits.h"

namespace QXlsx::detail {

bool ParseCellReference(QStringView text, int& row, int& column)
{
    int i = 0;
    int col = 0;
    // Three letters reach past XFD; more would only overflow.
    while (i < text.size() && i < 4 && text[i] >= u'A' && text[i] <= u'Z') {
        col = col * 26 + (text[i].unicode() - u'A' + 1);
        ++i;
    }
    if (i == 0 || col > kMaxColumn)
        return false;
    const int digitsBegin = i;
    if (i < text.size() && text[i] == u'0')  // no leading zero, so "A01" is no second name of A1
        return false;
    qint64 r = 0;
    while (i < text.size() && i - digitsBegin < 8 && text[i] >= u'0' && text[i] <= u'9') {
        r = r * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    if (i == digitsBegin || i != text.size() || r > kMaxRow)
        return false;
    row = int(r);
    column = col;
    return true;
}

}  // namespace QXlsx::detail
