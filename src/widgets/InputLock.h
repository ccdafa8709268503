#pragma once

#include <QPointer>
#include <QVector>
#include <QWidget>

// Keeps what a form's running save reads out of the user's reach, so that
// nothing typed meanwhile is lost to the save's answer, and gives it back
// however the save ends. Add the containers of the inputs, not inputs whose
// enabled state the form sets itself: Qt disables a container's children
// with it and gives each back its own state when the container is enabled.
class InputLock {
public:
    void Add(QWidget* container) { containers_.append(container); }
    void SetLocked(bool locked);
    bool locked() const { return locked_; }

private:
    QVector<QPointer<QWidget>> containers_;
    bool locked_ = false;
};
