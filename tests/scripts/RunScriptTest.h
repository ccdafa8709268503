#pragma once

#include <QObject>

// scripts/run as a new user starts it: a fresh folder with no settings, on an
// X server of its own, read off the screen as the user sees it.
class RunScriptTest : public QObject {
    Q_OBJECT

private slots:
    void FirstStartShowsReadableQrcode();
};
