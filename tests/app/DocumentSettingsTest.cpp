/*
 * Checks the memory, time and page bounds of DocumentSettings, each row storing at most one
 * setting. All three bounds are compared every time, so a setting must change its own bound and
 * leave the others at their defaults.
 */
#include "DocumentSettingsTest.h"

#include "ScopedSetting.h"
#include "common/DocumentSettings.h"

#include <QTest>

#include <climits>

void DocumentSettingsTest::Bounds_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("memory");
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("pages");
    // Settings count in MiB but the bound is in bytes: 64 becomes 64 * 1048576 = 67108864.
    const qint64 mib = 1 << 20;
    QTest::newRow("defaults") << QString() << QVariant() << 512 * mib << 5000 << 1000;
    QTest::newRow("memory") << "memory_bound_mb" << QVariant(64) << 64 * mib << 5000 << 1000;
    QTest::newRow("time") << "page_time_bound_ms" << QVariant(250) << 512 * mib << 250 << 1000;
    QTest::newRow("pages") << "page_count_bound" << QVariant(20) << 512 * mib << 5000 << 20;
    QTest::newRow("not a number") << "page_time_bound_ms" << QVariant("soon") << 512 * mib << 5000 << 1000;
    QTest::newRow("zero") << "memory_bound_mb" << QVariant(0) << 512 * mib << 5000 << 1000;
    QTest::newRow("negative") << "page_count_bound" << QVariant(-3) << 512 * mib << 5000 << 1000;
    // Four progress steps a page must stay within an int.
    QTest::newRow("pages past the ceiling") << "page_count_bound" << QVariant(INT_MAX) << 512 * mib << 5000
                                            << DocumentSettings::kPageCountCeiling;
}

void DocumentSettingsTest::Bounds()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(qint64, memory);
    QFETCH(int, time);
    QFETCH(int, pages);
    // A row's key gets the group in front, as in documents/memory_bound_mb; the defaults row keeps
    // its empty key.
    const vltest::ScopedSetting setting(key.isEmpty() ? key : QStringLiteral("documents/") + key, value);
    QCOMPARE(DocumentSettings::MemoryBoundBytes(), memory);
    QCOMPARE(DocumentSettings::PageTimeBoundMs(), time);
    QCOMPARE(DocumentSettings::PageCountBound(), pages);
    // Widened before multiplying, since four times a large int would overflow.
    QVERIFY(qint64(DocumentSettings::PageCountBound()) * 4 <= INT_MAX);
}
