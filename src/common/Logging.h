#pragma once

#include <QLoggingCategory>

// One logging category per subsystem, so a run can be told what to show, for
// example QT_LOGGING_RULES="vl.store.debug=false;vl.realtime.debug=true".
// Failures go out at warning level, everything else at debug level, and
// every category is on by default. Write lines with qCDebug(lcNetwork) and
// qCWarning(lcNetwork): what they stream is built only when the category and
// level are enabled, so a line may render a whole message.
Q_DECLARE_LOGGING_CATEGORY(lcApp)           // start-up, scale factors, single instance
Q_DECLARE_LOGGING_CATEGORY(lcWidgets)       // the common widgets and downloads
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)       // the API client
Q_DECLARE_LOGGING_CATEGORY(lcLogin)         // the login window
Q_DECLARE_LOGGING_CATEGORY(lcMainWindow)    // the main window and its lists
Q_DECLARE_LOGGING_CATEGORY(lcCircles)       // the circle page, its search, members and sharing
Q_DECLARE_LOGGING_CATEGORY(lcRealtime)      // both Socket.IO connections and the notice list
Q_DECLARE_LOGGING_CATEGORY(lcStore)         // the local message store and its password
Q_DECLARE_LOGGING_CATEGORY(lcMedia)         // players and PDF documents
Q_DECLARE_LOGGING_CATEGORY(lcUpload)        // cloud-storage uploads
Q_DECLARE_LOGGING_CATEGORY(lcCrash)         // crash handling
Q_DECLARE_LOGGING_CATEGORY(lcGroupEvent)    // a circle's event and its registrations
Q_DECLARE_LOGGING_CATEGORY(lcOrganization)  // organisations, their members and the member import
Q_DECLARE_LOGGING_CATEGORY(lcReport)        // live reports: setting, push, bullets, connectivity
Q_DECLARE_LOGGING_CATEGORY(lcActivities)    // activity cards, their media, likes and comments
