/*
 * Tests how scale factors are computed from a screen's DPI, compared with the saved list and
 * stored in the settings. The first two cases are tables of plain inputs and expected results. The
 * last two touch shared state: one changes QT_SCREEN_SCALE_FACTORS of this process and puts it
 * back at its end, the other writes the real settings entry and clears it.
 */
#include "ScaleFactorsTest.h"

#include "app/ScaleFactors.h"
#include "common/constants/AppConstants.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTest>

// The expected text is the DPI times the factor started with, divided by 120, and "1" when that
// product is not above 120. For example 144 with "1.2" gives 172.8 / 120 = 1.44, and 120 with
// "1.2" gives 144 / 120 = 1.2.
void ScaleFactorsTest::FactorOfAScreen_data()
{
    QTest::addColumn<qreal>("logical_dpi");
    QTest::addColumn<QString>("started_with");
    QTest::addColumn<QString>("factor");
    QTest::newRow("96") << 96.0 << QString() << QStringLiteral("1");
    QTest::newRow("120 is the exclusive threshold") << 120.0 << QString() << QStringLiteral("1");
    QTest::newRow("121 just above it") << 121.0 << QString() << QStringLiteral("1.00833");
    QTest::newRow("144") << 144.0 << QString() << QStringLiteral("1.2");
    QTest::newRow("168") << 168.0 << QString() << QStringLiteral("1.4");
    QTest::newRow("192") << 192.0 << QString() << QStringLiteral("1.6");
    QTest::newRow("240") << 240.0 << QString() << QStringLiteral("2");
    QTest::newRow("72 never scales down") << 72.0 << QString() << QStringLiteral("1");
    // The screen's part of QT_SCREEN_SCALE_FACTORS multiplies the DPI Qt reports.
    QTest::newRow("started with 1.2 at 120") << 120.0 << QStringLiteral("1.2") << QStringLiteral("1.2");
    QTest::newRow("started with 1 at 144") << 144.0 << QStringLiteral("1") << QStringLiteral("1.2");
    QTest::newRow("started with 1.2 at 144") << 144.0 << QStringLiteral("1.2") << QStringLiteral("1.44");
    // A factor that is no number gives "1", not the 1.2 that 144 DPI alone would give.
    QTest::newRow("started with garbage") << 144.0 << QStringLiteral("x") << QStringLiteral("1");
}

void ScaleFactorsTest::FactorOfAScreen()
{
    QFETCH(qreal, logical_dpi);
    QFETCH(QString, started_with);
    QFETCH(QString, factor);
    QCOMPARE(ScaleFactorForScreen(logical_dpi, started_with), factor);
}

// Each current screen is compared with the saved text at the same index. A screen without a saved
// text counts as a change, while saved texts beyond the current screens are ignored, so unplugging
// a screen changes nothing.
void ScaleFactorsTest::ListChanged_data()
{
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<bool>("changed");
    const QString one = QStringLiteral("1");
    QTest::newRow("nothing saved") << QStringList() << QStringList{one} << true;
    QTest::newRow("same") << QStringList{one, QStringLiteral("1.2")}
                          << QStringList{one, QStringLiteral("1.2")} << false;
    QTest::newRow("one differs") << QStringList{one, one} << QStringList{one, QStringLiteral("1.2")} << true;
    QTest::newRow("a screen was added") << QStringList{one} << QStringList{one, one} << true;
    QTest::newRow("a screen was removed") << QStringList{one, one} << QStringList{one} << false;
    // Equal numbers written differently count as a change, so the saved text must be exactly what
    // the computation produces.
    QTest::newRow("texts, not numbers")
        << QStringList{QStringLiteral("1.20")} << QStringList{QStringLiteral("1.2")} << true;
    QTest::newRow("no screens") << QStringList{one} << QStringList() << false;
}

void ScaleFactorsTest::ListChanged()
{
    QFETCH(QStringList, saved);
    QFETCH(QStringList, current);
    QFETCH(bool, changed);
    QCOMPARE(IsScaleFactorListChanged(saved, current), changed);
}

void ScaleFactorsTest::CurrentScreensGetOneFactorEach()
{
    // Kept so that later cases see the environment the test was started with.
    const QByteArray kept = qgetenv("QT_SCREEN_SCALE_FACTORS");
    const QList<QScreen*> screens = QGuiApplication::screens();
    QVERIFY(!screens.isEmpty());

    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    QStringList expected;
    for (QScreen* screen : screens)
        expected.append(ScaleFactorForScreen(screen->logicalDotsPerInchX(), QString()));
    QCOMPARE(GetWinDpiScaleFactorList(), expected);

    // An empty part stands for no saved factor of that screen.
    qputenv("QT_SCREEN_SCALE_FACTORS", "2;");
    // Only the first screen has a factor in the variable; further screens keep the values expected
    // without it.
    expected[0] = ScaleFactorForScreen(screens.first()->logicalDotsPerInchX(), QStringLiteral("2"));
    QCOMPARE(GetWinDpiScaleFactorList(), expected);

    if (kept.isEmpty())
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
    else
        qputenv("QT_SCREEN_SCALE_FACTORS", kept);
}

void ScaleFactorsTest::SavedFactorsRoundTrip()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName,
                       kScaleFactorSettingsName);
    // Drops values left by an earlier run, which would break the check for an empty list.
    settings.clear();
    QCOMPARE(ReadScaleFactors(settings), QStringList());
    WriteScaleFactors(settings, {QStringLiteral("1.2"), QStringLiteral("1")});

    // The names are written out here instead of using the constants, so a changed constant or key
    // fails the test: factors already saved under the old names would no longer be found.
    QSettings reread(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quenbit"),
                     QStringLiteral("WinSystemSeetings"));
    QCOMPARE(reread.value(QStringLiteral("WinScaleFactorList/DISPLAY_0")).toString(), QStringLiteral("1.2"));
    QCOMPARE(reread.value(QStringLiteral("WinScaleFactorList/DISPLAY_1")).toString(), QStringLiteral("1"));
    QCOMPARE(ReadScaleFactors(reread), QStringList({QStringLiteral("1.2"), QStringLiteral("1")}));
    settings.clear();
}
