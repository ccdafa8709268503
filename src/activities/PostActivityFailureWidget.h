#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The red banner the circle page lays over its feed when an activity with
// images could not be posted: "动态发送失败", a "重新发送" button and a
// close button. It only reports the choice; its host retries, drops the
// post and hides it.
class PostActivityFailureWidget : public QWidget {
    Q_OBJECT

public:
    explicit PostActivityFailureWidget(QWidget* parent = nullptr);
    ~PostActivityFailureWidget() override;

    QLabel* message_label() const { return message_label_; }
    QPushButton* retry_button() const { return retry_button_; }
    QPushButton* close_button() const { return close_button_; }

signals:
    void RetryPost();
    void CancelPost();

public slots:
    void OnRetryButtonClicked();
    void OnCloseButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* message_label_ = nullptr;
    QPushButton* retry_button_ = nullptr;
    QPushButton* close_button_ = nullptr;
};
