#pragma once

#include <QList>
#include <QStackedWidget>

class TipForm;

// First-run guidance: the twelve tip forms wait in one overlay over the
// whole main window. A part of the program asks for a tip through the tip's
// show signal on the signal hub when the user reaches the feature it
// explains; the overlay shows it only while this user's flag for it is 1.
// Tips asked for while another is on screen queue up and follow one after
// another. The tip's know button emits its hide signal: the overlay stores 0
// for the tip, so this user never sees it again, and moves on to the next
// waiting tip or hides.
class UserGuidancceForm : public QStackedWidget {
    Q_OBJECT

public:
    explicit UserGuidancceForm(QWidget* parent);
    ~UserGuidancceForm() override;

    // Writes the flags of the logged-in user (1 for every tip) when the user
    // has none yet.
    void InitCurrentUserUserInfo();

    // The tips queued for display, the one on screen first.
    const QList<QWidget*>& WaitingList() const { return waiting_list_; }

public slots:
    void OnShowGroupListTipForm();
    void OnHideGroupListTipForm();
    void OnShowOrgManagementTipForm();
    void OnHideOrgManagementTipForm();
    void OnShowCoreFunctionTipForm();
    void OnHideCoreFunctionTipForm();
    void OnShowGroupManagementTipForm();
    void OnHideGroupManagementTipForm();
    void OnShowBackwardTipForm();
    void OnHideBackwardTipForm();
    void OnShowDownloadTemplateTipForm();
    void OnHideDownloadTemplateTipForm();
    void OnShowFileOpenTipForm();
    void OnHideFileOpenTipForm();
    void OnShowFullScreenTipForm();
    void OnHideFullScreenTipForm();
    void OnShowSwitchPageTipForm();
    void OnHideSwitchPageTipForm();
    void OnShowDropDownTipForm();
    void OnHideDropDownTipForm();
    void OnShowCreateGroupTipForm();
    void OnHideCreateGroupTipForm();
    void OnShowOpenVideoTipForm();
    void OnHideOpenVideoTipForm();
    void CloseCurrentTipForm();

private:
    void ShowTip(TipForm* tip);
    void HideTip(TipForm* tip);

    TipForm* group_list_tip_form_ = nullptr;
    TipForm* org_management_tip_form_ = nullptr;
    TipForm* core_function_tip_form_ = nullptr;
    TipForm* group_management_tip_form_ = nullptr;
    TipForm* backward_tip_form_ = nullptr;
    TipForm* download_template_tip_form_ = nullptr;
    TipForm* file_open_tip_form_ = nullptr;
    TipForm* full_screen_tip_form_ = nullptr;
    TipForm* switch_page_tip_form_ = nullptr;
    TipForm* drop_down_tip_form_ = nullptr;
    TipForm* create_group_tip_form_ = nullptr;
    TipForm* open_video_tip_form_ = nullptr;
    QList<QWidget*> waiting_list_;
};
