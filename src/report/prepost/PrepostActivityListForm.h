#pragma once

#include "model/VLFavo.h"
#include "model/VLReport.h"
#include "network/ReplyRelease.h"

#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class ListForm;
class PrepostActivityItemWidget;
class QNetworkReply;

// The list page of the pre-posted overlay: the user's pre-posted reports in
// the current circle, "添加预发布" and "开始报告". Starting the selected report
// runs four steps, each only after the one before succeeded: the check of its
// page images (PrepostReportManager), the push address, the live switch, and
// the hand-over (BeginPrepostedReport). One start runs at a time: the start
// button is disabled meanwhile, and answers that belong to no running step
// are ignored, so a report is switched live and handed over once. Hiding
// the list (the overlay closed, the composer opened) ends its start; a live
// switch that answers after that made the report live for nobody, so it is
// switched off again.
class PrepostActivityListForm : public QWidget {
    Q_OBJECT

public:
    explicit PrepostActivityListForm(QWidget* parent = nullptr);

    void SetCurrentGroup(const VLFavoGroup& group);

    ListForm* list() const { return list_; }
    QWidget* list_container() const { return list_container_; }
    QPushButton* start_button() { return &start_button_; }
    QPushButton* add_button() { return &add_button_; }
    QPushButton* close_button() const { return close_button_; }

signals:
    void CloseForm();
    void BeginPrepostedReport(VLReport report, VLFavoGroup group);
    void CreatePrepost();

public slots:
    void OnCloseFormButtonClicked();
    void OnBeginLiveButtonClicked();
    void OnCreatePrepostButtonClicked();
    void OnGetPrepostActivityList();
    void OnCheckReportFileDone(bool is_done);
    void OnCheckReportFileRefused();
    void OnGetAudioStreamAddressRequestFinished();
    void OnBeginReportLiveRequestFinished();
    void OnHaveSelected();
    void OnNoneSelected();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Start { kIdle, kChecking, kPushAddress, kLiveSwitch };
    void EndStart();
    // Sends the step's request; only its answer moves the start on.
    void AwaitStep(Start step, QNetworkReply* reply, void (PrepostActivityListForm::*slot)());
    // The answer of the step under way, or null (then the slot drops it).
    ReplyRelease TakeStepReply(QObject* sender);
    // The report whose newest live switch the reply is, forgotten now; 0 when
    // a later start of that report has asked for a switch of its own, whose
    // answer then decides what becomes of the report.
    qint64 TakeLiveSwitch(const QNetworkReply* reply);

    QPushButton* close_button_ = nullptr;
    QWidget* list_container_ = nullptr;
    ListForm* list_ = nullptr;
    QPushButton start_button_;
    QPushButton add_button_;
    VLFavoGroup current_group_;
    VLReport report_;
    Start start_ = Start::kIdle;
    // Counts the starts, so that a question asked for one is not acted on
    // for another.
    quint64 start_number_ = 0;
    QPointer<QNetworkReply> step_reply_;
    // The newest live switch asked for each report, until it answers.
    QHash<qint64, QPointer<QNetworkReply>> live_switches_;
    // The list request whose answer the list shows; older ones are ignored.
    QPointer<QNetworkReply> list_reply_;
};
