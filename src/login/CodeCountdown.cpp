/*
 * Runs the wait during which a button stays disabled: Start() arms the timer, Tick() writes the
 * count, and Stop() restores the idle text. The timer's active state tells whether a wait is on.
 */
#include "CodeCountdown.h"

#include "common/Logging.h"

#include <QPushButton>
#include <QTimer>

void CodeCountdown::Start()
{
    if (*log_name)
        qCDebug(lcLogin) << log_name << "true";
    remaining = kSeconds;
    if (shows_count_at_start)
        button->setText(count_text(remaining));
    timer->start();
    button->setEnabled(false);
}

void CodeCountdown::Stop()
{
    if (*log_name)
        qCDebug(lcLogin) << log_name << "false";
    remaining = 0;
    timer->stop();
    button->setText(idle_text);
    // Enabled whatever the field holds, as the wait ends.
    button->setEnabled(true);
}

void CodeCountdown::Tick()
{
    if (remaining == 0) {
        if (timer->isActive())
            Stop();
        return;
    }
    // From N, this branch shows N at the start and then N-1 to 0; the other shows N to 1. Both
    // stop on tick N+1.
    if (shows_count_at_start) {
        --remaining;
        button->setText(count_text(remaining));
    } else {
        button->setText(count_text(remaining));
        --remaining;
    }
}

void CodeCountdown::SetRunning(bool running)
{
    // Acts only on a change, so a repeated true does not restart the count.
    if (!timer->isActive() && running)
        Start();
    else if (timer->isActive() && !running)
        Stop();
}
