#pragma once

#include "model/GroupEventSubmission.h"
#include "model/VLGroupEvent.h"
#include "widgets/InputLock.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class IdentityRowList;
class ItemRowList;
class NoWheelDateTimeEdit;
class QButtonGroup;
class QDoubleValidator;
class QLabel;
class QLineEdit;
class QNetworkReply;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QVBoxLayout;

// The page in which the owner of a circle creates the circle's event or
// changes it: name, description, English abbreviation with its registration
// link, begin and end, fees with early-bird prices and their deadline,
// registration identities, extra registration fields and invoice contents.
// The submit button checks the page and posts it; the container refills the
// page from the saved event. The modified flag is set by the user's changes
// and never cleared, so a saved event closed without a change is not posted.
// While a save runs, the fields and the bottom buttons are locked: what the
// answer refills would otherwise overwrite what was typed meanwhile.
class GroupEventDetailForm : public QWidget {
    Q_OBJECT

public:
    explicit GroupEventDetailForm(QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    // Fills the page from a saved event and from then on tracks every change.
    void SetGroupEvent(const VLGroupEvent& event);

    int group_id() const { return group_id_; }
    // What keeps a save's reply and tells its outcome when a reload has
    // replaced this page before the answer came; the page itself when none.
    void SetSaveReplyOwner(QObject* owner) { save_reply_owner_ = owner; }
    void set_group_id(int group_id) { group_id_ = group_id; }
    bool is_modified() const { return modified_; }
    bool is_abbr_accepted() const { return abbr_accepted_; }
    QPushButton* registrations_button() const { return registrations_button_; }
    QPushButton* submit_button() const { return submit_button_; }
    // Locks the fields, rows and bottom buttons (the close button stays), for
    // the save and for the refill that follows it.
    void SetInputsLocked(bool locked) { input_lock_.SetLocked(locked); }
    bool inputs_locked() const { return input_lock_.locked(); }

    // Row operations of the three lists.
    void AddIdentityRow(bool removable);
    void AddOtherInfoRow();
    void AddInvoiceContentRow();

signals:
    void CloseForm();
    void ChangeToRegisteredForm();
    void CreateOrUpdateEvent();

public slots:
    void OnAbbrChanged(const QString& text);
    void OnSubmit();

private:
    void InitTitleBar(QVBoxLayout* card_layout);
    void InitContent(QVBoxLayout* card_layout);
    void InitLeftPanel();
    void InitRightPanel();
    void InitBottomBar(QVBoxLayout* card_layout);
    QLabel* NewRowLabel(const QString& text, int height = 38);
    NoWheelDateTimeEdit* NewTimeEdit();
    QWidget* NewRadioPair(QButtonGroup* group, QRadioButton** yes, QRadioButton** no);
    void OnFeeButtonClicked(bool charged);
    void OnEarlyBirdButtonClicked(bool early_bird);
    void TrackChanges();
    void SetModified() { modified_ = true; }

    // Abbreviation and link.
    void InitLinkLine();
    void ShowLinkLine(bool shown);
    void ShowAbbrError(const QString& text);
    void AcceptAbbr();
    void CheckAbbrWithServer(const QString& abbr);
    void OnCheckAbbrUsedRequestFinished(QNetworkReply* reply, const QString& abbr);
    void OnCopyButtonClicked();

    // Submission.
    GroupEventDraft ReadDraft() const;
    void ShowFault(const GroupEventSubmission& submission);
    void MarkLineEditFaulty(QLineEdit* edit);
    void MarkTimesFaulty();
    static void OnCreateOrUpdateGroupEventRequestFinished(QNetworkReply* reply,
                                                          const QPointer<GroupEventDetailForm>& page);

    bool abbr_accepted_ = false;
    bool modified_ = false;
    QString saved_abbr_;
    int group_id_ = -1;
    QPointer<QObject> save_reply_owner_;
    InputLock input_lock_;

    QLabel* title_label_ = nullptr;
    QPushButton* close_button_ = nullptr;
    QWidget* left_panel_ = nullptr;
    QLineEdit* name_edit_ = nullptr;
    QTextEdit* description_edit_ = nullptr;
    QLineEdit* abbr_edit_ = nullptr;
    QWidget* link_line_ = nullptr;
    QLabel* abbr_error_icon_ = nullptr;
    QLabel* link_label_ = nullptr;
    QLabel* abbr_error_label_ = nullptr;
    QPushButton* copy_button_ = nullptr;
    int link_text_width_ = 0;
    NoWheelDateTimeEdit* begin_time_edit_ = nullptr;
    NoWheelDateTimeEdit* end_time_edit_ = nullptr;
    QButtonGroup* fee_group_ = nullptr;
    QRadioButton* fee_yes_button_ = nullptr;
    QRadioButton* fee_no_button_ = nullptr;
    QLabel* early_bird_label_ = nullptr;
    QWidget* early_bird_buttons_ = nullptr;
    QButtonGroup* early_bird_group_ = nullptr;
    QRadioButton* early_bird_yes_button_ = nullptr;
    QRadioButton* early_bird_no_button_ = nullptr;
    QLabel* discount_before_label_ = nullptr;
    NoWheelDateTimeEdit* discount_before_edit_ = nullptr;
    QWidget* identity_block_ = nullptr;
    QLabel* discount_price_header_ = nullptr;
    IdentityRowList* identity_rows_ = nullptr;
    QPushButton* identity_add_button_ = nullptr;
    QWidget* right_panel_ = nullptr;
    ItemRowList* other_info_rows_ = nullptr;
    QPushButton* other_info_add_button_ = nullptr;
    QWidget* invoice_section_ = nullptr;
    ItemRowList* invoice_rows_ = nullptr;
    QPushButton* invoice_add_button_ = nullptr;
    QPushButton* registrations_button_ = nullptr;
    QPushButton* submit_button_ = nullptr;
    QDoubleValidator* price_validator_ = nullptr;
};
