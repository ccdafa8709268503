#pragma once

#include <QString>

class QPushButton;
class QTimer;

// The wait after a verification code was sent, on the registration's phone
// and e-mail code buttons and on the password reset's: the button is
// disabled for 60 seconds and counts them down in its text, then reads its
// own text again and is enabled. The window's named timer ticks once a second
// and its timeout calls Tick().
struct CodeCountdown {
    static constexpr int kSeconds = 60;

    QTimer* timer = nullptr;
    QPushButton* button = nullptr;
    QString idle_text;
    // The button's text with that many seconds on the count.
    QString (*count_text)(int seconds) = nullptr;
    // The reset's button shows the full count at once and then what is left
    // after each tick (60 … 0); the registration's keeps its text until the
    // first tick, which shows the full count (60 … 1).
    bool shows_count_at_start = false;
    // Logged with "true" as the wait starts and "false" as it stops; nothing
    // when empty.
    const char* log_name = "";
    int remaining = 0;

    void Start();
    void Stop();
    void Tick();
    // Starts a wait when none runs and `running` is true, stops one that runs
    // when it is false; anything else does nothing.
    void SetRunning(bool running);
};
