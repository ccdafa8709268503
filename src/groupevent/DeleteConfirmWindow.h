#pragma once

#include "widgets/Backdrop.h"

class QPushButton;

// The small application-modal question of the registration pages ("提示",
// the message, "取消" and "确定"), a frameless top-level window that closes and
// deletes itself when either button is pressed; "确定" emits Confirmed first.
class DeleteConfirmWindow : public BackdropWindow {
    Q_OBJECT

public:
    explicit DeleteConfirmWindow(const QString& message);

    QPushButton* confirm_button() const { return confirm_button_; }
    QPushButton* cancel_button() const { return cancel_button_; }

signals:
    void Confirmed();

private:
    QPushButton* confirm_button_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
};
