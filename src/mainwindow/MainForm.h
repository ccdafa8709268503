#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

class FramelessWindowHelper;
class MainFormContentWidget;
class MainFormStressForm;
class MainFormTopWidget;
class UserGuidancceForm;

// The program's window while a user is logged in: a frameless window whose
// top bar is also its caption (drag to move, double-click to maximise or
// restore), with resizable borders, the content area below the bar, and the
// two ways out of a session: quitting (after ending a live voice report
// first) and returning to the login window after log-out. Over the column of
// top bar and content area lie the overlay host, in which the feature forms
// open, and the first-run guidance.
class MainForm : public QWidget {
    Q_OBJECT

public:
    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;

    MainFormTopWidget* top_widget() const { return top_widget_; }
    MainFormContentWidget* content_widget() const { return content_widget_; }
    MainFormStressForm* stress_form() const { return stress_form_; }
    UserGuidancceForm* user_guidance_form() const { return user_guidance_form_; }

public slots:
    void OnReducePushButtonClicked();
    void OnClosePushButtonClicked();
    void OnLogoutFinished();
    void OnEndReportLiveSucceed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The circle page's feed, detail, member and function buttons to the
    // content area and the overlay.
    void ConnectCirclePage();
    bool IsOnTopBar(const QPoint& global_pos) const;
    // Asks the exit question; true when the user confirmed.
    bool AskToQuit(bool report_live) const;
    void EndLiveReportAndQuit();
    // Hides the window and ends the event loop.
    void Quit();
    void MaximizeOnCurrentScreen();
    void RestoreNormal();

    QWidget* central_widget_ = nullptr;
    MainFormTopWidget* top_widget_ = nullptr;
    MainFormContentWidget* content_widget_ = nullptr;
    MainFormStressForm* stress_form_ = nullptr;
    UserGuidancceForm* user_guidance_form_ = nullptr;
    FramelessWindowHelper* frameless_helper_ = nullptr;
    bool is_dragging_ = false;
    QPoint drag_offset_;
    bool close_confirmed_ = false;
    QPoint normal_position_;
    QSize normal_size_;
    bool quit_after_report_end_ = false;
    int outer_margin_ = 2;
};
