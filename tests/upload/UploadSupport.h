#pragma once

#include "FakePlatform.h"
#include "model/QiniuUploadParameter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace uploadtest {

// A ticket for `key` whose token the upload host reads (so per-key block
// errors apply), on a storage domain of the default zone.
QiniuUploadParameter MakeTicket(const QString& key);

// Makes the ticket endpoint answer with `ticket` (after `delay_ms`).
void SetTicketReply(vltest::FakePlatform& platform, const QiniuUploadParameter& ticket, int delay_ms = 0);

// Everything written to the debug log and to the standard error while it
// lives (the storage library logs there).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Ends the capture; the text stays readable.
    QString Finish();

private:
    void* previous_handler_;
    int saved_stderr_ = -1;
    QString stderr_path_;
    QString text_;
    bool finished_ = false;
};

// Saves <build tree>/screenshots/upload/<name>.png; its path, empty on failure.
QString SaveScreenshot(QWidget* widget, const QString& name);

}  // namespace uploadtest
