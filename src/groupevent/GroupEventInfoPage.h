#pragma once

#include <QJsonObject>
#include <QWidget>

class QLabel;

// The read-only page of a circle's event for members who do not own the
// circle: name, description, registration link with its copy button, begin
// and end and, for an event with fees, the early-bird deadline and the fee
// table. Built once from the basic-info event; empty when there is none.
class GroupEventInfoPage : public QWidget {
    Q_OBJECT

public:
    // `event` is used only when `created` is set.
    GroupEventInfoPage(bool created, const QJsonObject& event, QWidget* parent = nullptr);

signals:
    void CloseRequested();

private:
    QWidget* BuildForm(bool created, const QJsonObject& event);
    void AddFeeRows(class QFormLayout* form, const QJsonObject& event);

    QLabel* link_label_ = nullptr;
};
