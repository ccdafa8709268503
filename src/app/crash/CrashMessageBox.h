#pragma once

#include "CrashReport.h"

#include <QString>

#include <functional>

class QMessageBox;

// The critical box "crash" that tells the user of the crash. Shown by the
// crash reporter, which has an application object of its own.
QString CrashMessageText(const CrashReport& report);

// Whether the application's screen can show the box (not an offscreen one).
bool CanShowCrashMessage();

// Shows the box and returns once the user closed it; `shown` is called once
// it is on the screen.
void ShowCrashMessage(const CrashReport& report, const std::function<void()>& shown);

// Test seam: called with the box once it is shown (the observer may close it).
using CrashMessageObserver = void (*)(QMessageBox* box);
void SetCrashMessageObserver(CrashMessageObserver observer);
