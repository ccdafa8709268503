#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

// A large icon over a text, one of the circle page's function buttons. The
// whole widget takes the mouse: every release on it is a click, whatever the
// button.
class FunctionPushButton : public QWidget {
    Q_OBJECT

public:
    explicit FunctionPushButton(const QString& icon_path, QWidget* parent = nullptr);

    QPushButton icon_button_;
    // The owner writes the text here.
    QLabel text_label_;

signals:
    void clicked(bool checked);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString icon_path_;
};
