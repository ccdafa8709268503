#pragma once

#include "NetworkConnectivityInspector.h"
#include "model/VLBullet.h"
#include "model/VLFavo.h"
#include "model/VLReport.h"
#include "model/VLSocketClientConnectState.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "edu_common.pb.h"

class ListForm;
class QLineEdit;
class QNetworkReply;

// The presenter's screen while a voice report is live: the circle and the
// report's text on the left, the current slide with the live clock, the
// connectivity icon, the page buttons and "结束直播" in the middle, and the
// audience count, the comment server's state, the report's bullets and the
// bullet input on the right. It asks for the audience count every 3 seconds
// and ends the live report on the server when the presenter confirms.
class ReportControlForm : public QWidget {
    Q_OBJECT

public:
    explicit ReportControlForm(QWidget* parent = nullptr);
    ~ReportControlForm() override;

    // The running report, set at its begin; the context goes with every
    // classroom message of the report.
    void SetReport(const VLReport& report, const VLFavoGroup& group, const eduproto::CONTEXT& context);
    void ShowPagePixmap(const QPixmap& page, const QPixmap& next_page, int page_index, int page_count);
    // Resets the live time to 00:00:00 and starts the clock and the audience query.
    void StartLiveTimers();
    void StartConnectivityInspection();
    // Asks the server to end the live report; ReportEnd follows once it agreed.
    void EndReportLive();

    int user_count() const { return user_count_; }
    const eduproto::CONTEXT& context() const { return context_; }
    const VLReport& report() const { return report_; }
    NetworkConnectivityInspector* inspector() const { return inspector_.get(); }
    bool IsLive() const { return clock_timer_.isActive(); }

    QLabel* page_label() { return &page_label_; }
    QLabel* slide_label() { return &slide_label_; }
    QLabel* clock_label() { return &clock_label_; }
    QLabel* connectivity_label() const { return connectivity_label_; }
    QLabel* user_count_label() const { return user_count_label_; }
    QLabel* comment_server_label() const { return comment_server_label_; }
    ListForm* bullet_list() const { return bullet_list_; }
    QLineEdit* bullet_input() const { return bullet_input_; }
    QPushButton* send_button() const { return send_button_; }
    QPushButton* close_live_button() { return &close_live_button_; }
    QPushButton* next_page_button() { return &next_page_button_; }
    QPushButton* previous_page_button() { return &previous_page_button_; }
    QPushButton* full_screen_button() { return &full_screen_button_; }

signals:
    void UserCountChanged();
    void FullScreenUserCountChange(int user_count);
    // What the panel's buttons, keys and clicks ask of the voice report form.
    void NextPageRequested();
    void PreviousPageRequested();
    void FullScreenRequested();

public slots:
    void OnCloseLivePushButtonClicked();
    void OnBulletLineEditTextChanged(const QString& text);
    void OnSendBulletButtonClicked();
    void OnReceiveBullet(VLBullet bullet);
    void OnBulletListFormScrollBarRangeChanged(int min, int max);
    void OnUpdateUserCount(int user_count, int activity_id, int file_id);
    void OnUpdateNetworkConnectivityState(NetworkConnectivityState state);
    void OnEduClientConnectStateChange(VLSocketClientConnectState state);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildInformationPanel();
    QWidget* BuildSlidePage();
    QWidget* BuildBulletPanel();
    void AdjustSlideView();
    void OnClockTick();
    void OnAudienceQuery();
    void UpdateUserCountLabel();
    void OnEndReportLiveFinished(QNetworkReply* reply, qint64 report);
    void OnPostActivityCommentRequestFinished(QNetworkReply* reply);
    void ShowSlide();

    QWidget* report_control_widget_ = nullptr;
    QLabel* portrait_label_ = nullptr;
    QLabel* group_name_label_ = nullptr;
    QLabel* group_description_label_ = nullptr;
    QLabel* report_text_label_ = nullptr;
    QStackedWidget* center_stack_ = nullptr;
    QWidget slide_page_;
    QLabel* comment_server_label_ = nullptr;
    QWidget* report_bullet_widget_ = nullptr;
    ListForm* bullet_list_ = nullptr;
    QLineEdit* bullet_input_ = nullptr;
    QPushButton* send_button_ = nullptr;
    QTimer clock_timer_;
    QTime live_time_;
    QWidget slide_area_;
    QLabel slide_label_;
    QWidget bottom_bar_;
    QLabel clock_label_;
    QLabel* connectivity_label_ = nullptr;
    std::unique_ptr<NetworkConnectivityInspector> inspector_;
    QPushButton previous_page_button_;
    QLabel page_label_;
    QPushButton next_page_button_;
    QPushButton close_live_button_;
    QPushButton full_screen_button_;
    eduproto::CONTEXT context_;
    QPixmap current_page_;
    VLReport report_;
    VLFavoGroup group_;
    int user_count_ = 0;
    QLabel* user_count_label_ = nullptr;
    QTimer audience_timer_;
};
