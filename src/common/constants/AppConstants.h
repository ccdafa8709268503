#pragma once

#include <QString>
#include <QStringList>

// Names shared by many places of the client: application identity, settings
// groups, local database and version texts. Each file that includes this header
// holds its own copy of every constant, always with the same value.

// The UI font family that every style sheet and QFont of the client names.
const QString kUiFontFamily = QStringLiteral("Microsoft YaHei");

// Application identity; it also makes up the location of every QSettings
// object constructed without explicit names.
const QString kOrganizationName = QStringLiteral("quenbit");
const QString kOrganizationDomain = QStringLiteral("quenbit.com");
const QString kApplicationName = QStringLiteral("VLVezudiderorirIvovev");
const QString kApplicationDisplayName = QStringLiteral("Velora交流中心企业版");
const QString kApplicationVersion = QStringLiteral("1.0.8.3");

// Per-screen scale factors: their own settings file. The application name is
// spelled with "ee"; settings of earlier installations live under it.
// The pixmap cache's limit in kilobytes, set at start-up.
constexpr int kPixmapCacheLimitKb = 204800;

const QString kScaleFactorSettingsName = QStringLiteral("WinSystemSeetings");
const QString kScaleFactorGroup = QStringLiteral("WinScaleFactorList");
const QString kScaleFactorKeyPrefix = QStringLiteral("DISPLAY_");

// First-run guidance flags, one sub-group per user. Spelled with "cc".
const QString kUserGuidanceGroup = QStringLiteral("UserGuidancceForm");

// Working folder under the system temporary folder for report PDFs, rendered
// slides and pre-posted report files.
const QString kWorkFolderName = QStringLiteral("vledu");

// Local encrypted database of notices and unread counts.
const QString kDatabaseFileName = QStringLiteral("vlVezudiderorirIvovev.db");
const QString kDatabaseConnectionName = QStringLiteral("vlVezudiderorirIvovevConnection");
const QString kNoticeMessageTable = QStringLiteral("NoticeMessage");
const QString kGroupMessageTable = QStringLiteral("GroupMessage");
const QString kNoticeDisplayTable = QStringLiteral("NoticeDisplayCache");

// Client version sent in the "ZEP-Version" header of every API request.
const QString kClientVersion = QStringLiteral("2.4.0");

// Path of the session cookies inserted into the API client's cookie jar.
const QString kCookiePath = QStringLiteral("/");

// Column titles of an organisation's administrator table.
const QStringList kAdminTableColumnTitles = {QString(), QStringLiteral("手机"), QStringLiteral("姓名"),
                                             QStringLiteral("部门"), QStringLiteral("职位")};
