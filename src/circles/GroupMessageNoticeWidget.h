#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The blue bar over the top of a circle's feed that tells how many new
// activities arrived in the circle on screen ("有N条新动态"), with a button
// that asks for the feed to be reloaded. Hidden while the count is 0.
class GroupMessageNoticeWidget : public QWidget {
    Q_OBJECT

public:
    explicit GroupMessageNoticeWidget(QWidget* parent = nullptr);

    // Shows the bar with the count, or hides it at 0 (the text stays).
    void SetMessageCount(int count);

    QLabel notice_label_;
    QPushButton check_button_;

signals:
    void Clicked();

public slots:
    void OnMessageNoticeCheckButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
};
