/*
 * Pins down constants whose exact text matters outside the code: names of stored settings and
 * tables, style sheets, shared texts and page URLs. Two table-driven cases compare each constant
 * with a literal written out here, so a change to one side alone fails. The other cases write real
 * user settings or files, read them back through the application's functions, and remove them
 * again so that later cases start from the defaults.
 */
#include "ConstantsTest.h"

#include "common/ServerSettings.h"
#include "common/constants/AppConstants.h"
#include "common/constants/AppSettings.h"
#include "common/constants/StyleSheets.h"
#include "common/constants/UiTexts.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

// Each row holds a constant and its spelling typed out again. Do not adjust a literal just to make
// a row pass: data already stored under the old name would no longer be found.
void ConstantsTest::SettingsNamesKeepTheirSpelling_data()
{
    QTest::addColumn<QString>("constant");
    QTest::addColumn<QString>("spelling");
    // Earlier installations stored their settings under these names, typos
    // included; a corrected spelling would lose them.
    QTest::newRow("scale-factor settings") << kScaleFactorSettingsName << QStringLiteral("WinSystemSeetings");
    QTest::newRow("scale-factor group") << kScaleFactorGroup << QStringLiteral("WinScaleFactorList");
    QTest::newRow("scale-factor key") << kScaleFactorKeyPrefix << QStringLiteral("DISPLAY_");
    QTest::newRow("guidance group") << kUserGuidanceGroup << QStringLiteral("UserGuidancceForm");
    QTest::newRow("organisation") << kOrganizationName << QStringLiteral("quenbit");
    QTest::newRow("application") << kApplicationName << QStringLiteral("VLVezudiderorirIvovev");
    QTest::newRow("database file") << kDatabaseFileName << QStringLiteral("vlVezudiderorirIvovev.db");
    QTest::newRow("database connection")
        << kDatabaseConnectionName << QStringLiteral("vlVezudiderorirIvovevConnection");
    QTest::newRow("notice table") << kNoticeMessageTable << QStringLiteral("NoticeMessage");
    QTest::newRow("group table") << kGroupMessageTable << QStringLiteral("GroupMessage");
}

void ConstantsTest::SettingsNamesKeepTheirSpelling()
{
    QFETCH(QString, constant);
    QFETCH(QString, spelling);
    QCOMPARE(constant, spelling);
}

void ConstantsTest::SettingsWrittenByEarlierInstallationsAreFound()
{
    // An INI file as an earlier installation left it, written by hand.
    QSettings probe(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName,
                    kScaleFactorSettingsName);
    // The first QSettings object serves only to learn where the platform keeps the file, so the
    // test can write it without QSettings.
    const QString path = probe.fileName();
    // The ending shows that the organisation and settings names form the path, and that the native
    // format is a .conf file here, which the INI text below relies on.
    QVERIFY(path.endsWith(QLatin1String("/quenbit/WinSystemSeetings.conf")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[WinScaleFactorList]\nDISPLAY_0=1.2\nDISPLAY_1=1\n");
    file.close();

    // Opened after the file is written, so the values read below come from the handwritten text.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName,
                       kScaleFactorSettingsName);
    settings.beginGroup(kScaleFactorGroup);
    // The display number is appended to the key prefix: DISPLAY_ and 0 give DISPLAY_0, which the
    // file sets to 1.2 within the group.
    QCOMPARE(settings.value(kScaleFactorKeyPrefix + QLatin1Char('0')).toString(), QStringLiteral("1.2"));
    QCOMPARE(settings.value(kScaleFactorKeyPrefix + QLatin1Char('1')).toString(), QStringLiteral("1"));
    settings.endGroup();
    QFile::remove(path);
}

// Whole sheets are compared, so a lost semicolon, brace or colour shows up as a failed row.
void ConstantsTest::StyleSheetsAreComplete_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("expected");
    QTest::newRow("primary button")
        << kPrimaryButtonStyle
        << QStringLiteral(
               "QPushButton{font-size: 18px;font-family: Microsoft YaHei;font-weight: bold;border-radius: "
               "8px;background: #216AE9;}QPushButton::disabled{background: #E5E5E5;color:rgba(0,0,0,0.2);}"
               "QPushButton::enabled{color: #FFFFFF;}QPushButton::hover{background:#1556C7;}");
    QTest::newRow("secondary button")
        << kSecondaryButtonStyle
        << QStringLiteral(
               "QPushButton{font-size: 18px;font-family: Microsoft YaHei;font-weight: bold;border-radius: "
               "8px;color: #999999;background: #E5E5E5;}QPushButton::hover{color: "
               "#7D7D7D;background:#D9D9D9;}");
    QTest::newRow("check box disabled")
        << kCheckBoxDisabledStyle
        << QStringLiteral(
               "QCheckBox{border:0px;font-family:Microsoft YaHei;color:#333333;font-size:18px;spacing:24px;}"
               "QCheckBox::indicator{width:16px;height:16px;border-radius:8px;background: #A8B7D1;}");
    QTest::newRow("check box enabled")
        << kCheckBoxEnabledStyle
        << QStringLiteral(
               "QCheckBox{border:0px;font-family:Microsoft YaHei;color:#333333;font-size:18px;spacing:24px;}"
               "QCheckBox::indicator{width:16px;height:16px;}QCheckBox::indicator:unchecked{image:url(:/"
               "resources/unchecked.png);}QCheckBox::indicator:checked{image:url(:/resources/checked.png);}");
    QTest::newRow("scroll bar")
        << kSuspendedScrollBarStyle
        << QStringLiteral(
               "QScrollBar:vertical{border: none;padding:0px;margin: "
               "0px;max-width:16px;background:transparent;}"
               "QScrollBar::handle:vertical{min-height:32px;border-radius:8px;background:#cccccc;}QScrollBar:"
               ":add-"
               "line:vertical{border: none;background: none;}QScrollBar::sub-line:vertical{border: "
               "none;background: none;}QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical "
               "{background: "
               "none;}");
    // Each image passed to ImageButtonStyle adds one rule: the first the normal look, the second
    // hover, the third pressed. The next two rows leave out the later images and expect their
    // rules to be absent, not empty.
    QTest::newRow("image button, three states")
        << ImageButtonStyle(kImgHome, kImgHomeHover, kImgHomePressed)
        << QStringLiteral(
               "QPushButton{border:0px;image:url(:/resources/home.png);}QPushButton::hover{image:url(:/"
               "resources/home_hover.png);}QPushButton::pressed{image:url(:/resources/home_pressed.png);}");
    QTest::newRow("image button, two states")
        << ImageButtonStyle(kImgMessage, kImgMessageHover)
        << QStringLiteral(
               "QPushButton{border:0px;image:url(:/resources/message/message.png);}QPushButton::hover{image:"
               "url(:/resources/message/message_hover.png);}");
    QTest::newRow("image button, one state")
        << ImageButtonStyle(kImgBlueReturn)
        << QStringLiteral("QPushButton{border:0px;image:url(:/resources/blue_return.png);}");
}

void ConstantsTest::StyleSheetsAreComplete()
{
    QFETCH(QString, sheet);
    QFETCH(QString, expected);
    QCOMPARE(sheet, expected);
    // Braces balance: each sheet is passed whole to setStyleSheet.
    QCOMPARE(sheet.count(QLatin1Char('{')), sheet.count(QLatin1Char('}')));
}

void ConstantsTest::CheckBoxSheetsShowTheBundledImages()
{
    // Captures what stands between the parentheses: url(:/resources/checked.png) gives
    // :/resources/checked.png. The leading colon makes QFile look in the resources built into the
    // program.
    const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    auto it = url.globalMatch(kCheckBoxEnabledStyle);
    int images = 0;
    while (it.hasNext()) {
        const QString path = it.next().captured(1);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        ++images;
    }
    // Without this count a sheet with no image at all would pass, since the loop would never run.
    // The two are the unchecked and the checked indicator.
    QCOMPARE(images, 2);
    // The disabled box draws its indicator with a plain background colour, so it needs no image.
    QVERIFY(!kCheckBoxDisabledStyle.contains(QLatin1String("url(")));
}

void ConstantsTest::SharedTextsThatAreCopies()
{
    QCOMPARE(kTextPrepostButton, QStringLiteral("预发布"));
    // Two constants share one text; changing only one of them fails here.
    QCOMPARE(kTextPrepostButton, kTextPrepostTitle);
    QCOMPARE(kTextEditionName, kApplicationDisplayName);
    // Compared as a list, so the number and order of the columns are fixed as well as their
    // titles.
    QCOMPARE(kAdminTableColumnTitles, QStringList({QString(), QStringLiteral("手机"), QStringLiteral("姓名"),
                                                   QStringLiteral("部门"), QStringLiteral("职位")}));
}

void ConstantsTest::DatabasePasswordIsASettingWithItsDefault()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    // Any stored value goes first, so that the next call returns the built-in default. The sync
    // writes the removal out before DatabasePassword is called.
    settings.remove(QStringLiteral("database/password"));
    settings.sync();
    const QString built_in = DatabasePassword();
    QCOMPARE(built_in.size(), 29);
    // Each character must lie between 0x21 and 0x7E: printable ASCII without the space.
    for (QChar c : built_in)
        QVERIFY(c.unicode() > 0x20 && c.unicode() < 0x7F);

    settings.setValue(QStringLiteral("database/password"), QStringLiteral("another secret"));
    settings.sync();
    QCOMPARE(DatabasePassword(), QStringLiteral("another secret"));
    // With the setting gone the default must return, which shows that the stored value was not
    // kept in its place.
    settings.remove(QStringLiteral("database/password"));
    settings.sync();
    QCOMPARE(DatabasePassword(), built_in);
}

void ConstantsTest::PagesOnServerHosts()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    // The root has a port and a path of its own to show what survives: the download page keeps the
    // host and port 8443, while /app/ is replaced by the page's path.
    settings.setValue(QStringLiteral("server/web_root"),
                      QStringLiteral("https://web.example.test:8443/app/"));
    settings.sync();
    // Comes after the sync, so the new root is already stored when the server settings are loaded
    // again.
    ServerSettings::Reload();
    QCOMPARE(AppDownloadPageUrl(),
             QStringLiteral("https://web.example.test:8443/static/ZEP-Web/ZEP/download/download.html"));
    // Only the end is compared, so this check says nothing about the host.
    QVERIFY(UserAgreementUrl().endsWith(QLatin1String("/velora/agreement.html")));
    // Removing the root is not enough: the reload makes the server settings drop it for later
    // cases as well.
    settings.remove(QStringLiteral("server/web_root"));
    settings.sync();
    ServerSettings::Reload();
}
