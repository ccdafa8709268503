#pragma once

#include <QObject>

class QWidget;

// Knows the current top-level window: the main window when somebody is logged
// in, the login window otherwise. Each is forgotten when it is destroyed, so a
// caller gets null rather than a dangling window.
class WidgetAccessHelper : public QObject {
    Q_OBJECT
public:
    static WidgetAccessHelper* instance();

    void SetMainForm(QWidget* widget);
    void SetLoginForm(QWidget* widget);
    QWidget* GetMainForm() const { return main_form_; }
    QWidget* GetLoginForm() const { return login_form_; }

private:
    WidgetAccessHelper() = default;
    void Track(QWidget* widget, QWidget* WidgetAccessHelper::*field);

    QWidget* main_form_ = nullptr;
    QWidget* login_form_ = nullptr;
};
