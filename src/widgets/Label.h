#pragma once

#include <QTextBrowser>

// A read-only rich-text view whose height always equals the height of its
// text, for texts of any length that must take exactly the room they need.
// Callers escape text from the server or other users before they wrap it in
// markup, or set it with setPlainText.
class Label : public QTextBrowser {
    Q_OBJECT

public:
    // With `fixed_height` the widget never changes its own height.
    explicit Label(bool fixed_height = false, QWidget* parent = nullptr);

    void AdjustHeight();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool fixed_height_ = false;
};
