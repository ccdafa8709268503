#pragma once

#include "model/VLBullet.h"
#include "widgets/list/ListFormCustomWidget.h"

class QLabel;

// One received bullet in the report control panel's list: the sender's
// portrait, name and time over the bullet's text. Built once; a click on it
// changes nothing.
class BulletItemWidget : public ListFormCustomWidget {
    Q_OBJECT

public:
    explicit BulletItemWidget(const VLBullet& bullet, QWidget* parent = nullptr);

    // "hh:mm" for a bullet of today, "MM月dd日 hh:mm" for another day, in local time.
    static QString TimeText(const QDateTime& time_utc, const QDate& today);

    // Tall enough for the wrapped text at the width the list gives it.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    QLabel* name_label() const { return name_label_; }
    QLabel* time_label() const { return time_label_; }
    QLabel* text_label() const { return text_label_; }
    QLabel* portrait_label() const { return portrait_label_; }

private:
    QWidget* portrait_widget_ = nullptr;
    QLabel* portrait_label_ = nullptr;
    QWidget* right_widget_ = nullptr;
    QWidget* header_widget_ = nullptr;
    QLabel* name_label_ = nullptr;
    QLabel* time_label_ = nullptr;
    QLabel* text_label_ = nullptr;
    VLBullet bullet_;
    int name_width_ = 127;
};
