/*
 * Keeps a count of living rows beside one flag: the first failure sets the flag and posts the
 * toast, later ones return early, and the count's return to zero clears it.
 */
#include "NoticeLookupFailures.h"

#include "NoticeTexts.h"
#include "ToastAfterPopup.h"

namespace notice_lookup {
namespace {

struct Failures {
    int rows = 0;
    bool told = false;
};

Failures& GetFailures()
{
    static Failures failures;
    return failures;
}

}  // namespace

RowPresence::RowPresence()
{
    ++GetFailures().rows;
}

RowPresence::~RowPresence()
{
    Failures& failures = GetFailures();
    if (--failures.rows == 0)
        failures.told = false;
}

void ReportFailure()
{
    Failures& failures = GetFailures();
    if (failures.told)
        return;
    failures.told = true;
    PostToastAfterPopup(kTextNoticeLoadFailed);
}

}  // namespace notice_lookup
