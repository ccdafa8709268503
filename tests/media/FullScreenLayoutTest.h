#pragma once

#include <QObject>

// Runs the full-screen forms' tests (the screens/ program) on X servers of
// their own with one to four screens, one server per layout.
class FullScreenLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void Layout_data();
    void Layout();
};
