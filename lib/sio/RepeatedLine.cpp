/*
 * First opens a run and counts what follows, and EndRun closes it; both write through
 * WriteSummary, which resets the count so that no repeat is reported twice.
 */
#include "RepeatedLine.h"

#include <QDebug>

#include <utility>

namespace sio {

RepeatedLine::RepeatedLine(Category category, QtMsgType type, QString summary, unsigned every)
    : category_(category), type_(type), summary_(std::move(summary)), every_(every > 0 ? every : 1)
{
}

bool RepeatedLine::First()
{
    if (!in_run_) {
        in_run_ = true;
        return true;
    }
    // With every_ at 3, the fourth line of a run writes the first summary.
    if (++repeats_ >= every_)
        WriteSummary();
    return false;
}

void RepeatedLine::EndRun()
{
    WriteSummary();
    in_run_ = false;
}

void RepeatedLine::WriteSummary()
{
    // Keeps EndRun silent when nothing was repeated.
    if (repeats_ == 0)
        return;
    const QString line = QStringLiteral("%1 (%2 more like this)").arg(summary_).arg(repeats_);
    repeats_ = 0;
    const QLoggingCategory& category = category_();
    if (type_ == QtWarningMsg)
        qCWarning(category).noquote() << line;
    else
        qCDebug(category).noquote() << line;
}

}  // namespace sio
