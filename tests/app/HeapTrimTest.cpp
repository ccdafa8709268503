#include "HeapTrimTest.h"

#include "ProcessMemory.h"
#include "common/HeapTrim.h"
#include "widgets/TrimHeapWhenDrawn.h"

#include <QTest>
#include <QThreadPool>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <vector>

// AddressSanitizer's allocator stands in for glibc's heap, which these
// cases look into.
#if defined(__SANITIZE_ADDRESS__)
#define VL_SKIP_WITHOUT_GLIBC_HEAP() QSKIP("AddressSanitizer's allocator replaces glibc's heap")
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VL_SKIP_WITHOUT_GLIBC_HEAP() QSKIP("AddressSanitizer's allocator replaces glibc's heap")
#endif
#endif
#ifndef VL_SKIP_WITHOUT_GLIBC_HEAP
#define VL_SKIP_WITHOUT_GLIBC_HEAP() (void)0
#endif

namespace {

// Blocks of 1 KiB come from the heap, not from mappings of their own, the
// way a burst's small records do.
constexpr std::size_t kBlockBytes = 1024;

class Blocks {
public:
    explicit Blocks(std::size_t total_bytes)
    {
        for (std::size_t n = 0; n < total_bytes / kBlockBytes; ++n) {
            char* block = static_cast<char*>(std::malloc(kBlockBytes));
            std::memset(block, 1, kBlockBytes);
            blocks_.push_back(block);
        }
        // One live block after them, so the heap's top cannot shrink by itself.
        pin_ = static_cast<char*>(std::malloc(kBlockBytes));
    }
    ~Blocks()
    {
        Free();
        std::free(pin_);
    }
    void Free()
    {
        for (char* block : blocks_)
            std::free(block);
        blocks_.clear();
    }

private:
    std::vector<char*> blocks_;
    char* pin_ = nullptr;
};

double AnonymousMb()
{
    return ReadMemoryFigures().anonymous_mb;
}

// 64 MiB freed in blocks below a live one: glibc keeps them until a trim.
struct FreedInBulk {
    FreedInBulk() { blocks.Free(); }
    bool GivenBack() const { return AnonymousMb() < held_mb - 48; }
    QByteArray Figures() const
    {
        return QStringLiteral("%1 MB of %2 MB held").arg(AnonymousMb()).arg(held_mb).toUtf8();
    }

    Blocks blocks{64 * 1024 * 1024};
    const double held_mb = AnonymousMb();
};

}  // namespace

void HeapTrimTest::ReturnsMemoryFreedInBulk()
{
    VL_SKIP_WITHOUT_GLIBC_HEAP();
    HeapTrim trim;
    const FreedInBulk freed;
    // glibc keeps it.
    QVERIFY2(AnonymousMb() > freed.held_mb - 16, freed.Figures().constData());

    QVERIFY(trim.Check());
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY2(freed.GivenBack(), freed.Figures().constData());
    // Nothing was freed since.
    QVERIFY(!trim.Check());
}

void HeapTrimTest::LeavesSmallOrReusedFreeMemoryAlone()
{
    VL_SKIP_WITHOUT_GLIBC_HEAP();
    // The blocks may take memory an earlier test freed; each look while they
    // live lowers the trimmer's floor.
    HeapTrim trim;
    {
        Blocks small(HeapTrim::kTrimStepBytes / 4);
        QVERIFY(!trim.Check());
    }
    QVERIFY(!trim.Check());

    Blocks blocks(32 * 1024 * 1024);
    QVERIFY(!trim.Check());
    blocks.Free();
    QVERIFY(trim.Check());
    QThreadPool::globalInstance()->waitForDone();
    // Used again and freed again: the second free is new.
    {
        Blocks again(32 * 1024 * 1024);
        QVERIFY(!trim.Check());
    }
    QVERIFY(trim.Check());
    QThreadPool::globalInstance()->waitForDone();
}

void HeapTrimTest::TrimNowIsEveryTrimmersLastTrim()
{
    VL_SKIP_WITHOUT_GLIBC_HEAP();
    HeapTrim trim;
    const FreedInBulk freed;
    HeapTrim::TrimNow();
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY2(freed.GivenBack(), freed.Figures().constData());
    // The minute's look finds it given back already.
    QVERIFY(!trim.Check());
}

void HeapTrimTest::TrimsOnceTheWindowIsDrawn()
{
    VL_SKIP_WITHOUT_GLIBC_HEAP();
    QWidget window;
    window.resize(300, 200);
    const FreedInBulk freed;
    TrimHeapWhenDrawn({&window});
    // Not before it is drawn.
    QVERIFY(!QTest::qWaitFor([&freed] { return freed.GivenBack(); }, 300));
    window.show();
    QTRY_VERIFY2(freed.GivenBack(), freed.Figures().constData());
}
