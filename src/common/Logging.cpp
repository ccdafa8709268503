/*
 * Defines logging categories under the shared prefix "vl.", so one rule such as vl.*.debug=false
 * silences the debug lines of them all. No level is given, so each starts with every level on.
 */
#include "common/Logging.h"

Q_LOGGING_CATEGORY(lcApp, "vl.app")
Q_LOGGING_CATEGORY(lcWidgets, "vl.widgets")
Q_LOGGING_CATEGORY(lcNetwork, "vl.network")
Q_LOGGING_CATEGORY(lcLogin, "vl.login")
Q_LOGGING_CATEGORY(lcMainWindow, "vl.mainwindow")
Q_LOGGING_CATEGORY(lcRealtime, "vl.realtime")
Q_LOGGING_CATEGORY(lcStore, "vl.store")
Q_LOGGING_CATEGORY(lcMedia, "vl.media")
Q_LOGGING_CATEGORY(lcUpload, "vl.upload")
Q_LOGGING_CATEGORY(lcCrash, "vl.crash")
Q_LOGGING_CATEGORY(lcGroupEvent, "vl.groupevent")
Q_LOGGING_CATEGORY(lcOrganization, "vl.organization")
