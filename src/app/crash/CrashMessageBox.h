#pragma once

#include "CrashReport.h"

#include <QString>

class QMessageBox;

// The critical box "crash" that tells the user of the crash.
QString CrashMessageText(const CrashReport& report);

// Whether a GUI application with a real screen runs, so the box can be seen.
bool CanShowCrashMessage();

// Shows the box on the GUI thread and returns once the user closed it; from
// another thread the box is handed to the GUI thread, which must start it
// within `start_timeout_ms` (false otherwise, and when nothing can be shown).
bool ShowCrashMessage(const CrashReport& report, int start_timeout_ms);

// Test seam: called with the box once it is shown (the observer may close it).
using CrashMessageObserver = void (*)(QMessageBox* box);
void SetCrashMessageObserver(CrashMessageObserver observer);
