#pragma once

#include <QtGlobal>

// The bounds on what reading a document may cost the client, settings of the
// group "documents", read on each call (so a test may change them). A value
// that is absent, not a whole number or not positive gives the default.
class DocumentSettings {
public:
    // What one open document may hold in memory: "documents/memory_bound_mb",
    // 512 MiB.
    static qint64 MemoryBoundBytes();
    // How long opening a document or rendering one of its pages may take:
    // "documents/page_time_bound_ms", 5000.
    static int PageTimeBoundMs();
    // The most pages a report document may have: "documents/page_count_bound",
    // 1000, and never more than kPageCountCeiling.
    static int PageCountBound();

    // Four steps of progress a page (conversion, then upload) stay in an int.
    static constexpr int kPageCountCeiling = 1 << 28;
};
