#pragma once

#include "model/VLOrgMember.h"
#include "model/VLOrganization.h"
#include "widgets/InputLock.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class OrgPortraitUpload;
class OrgUrlNameField;
class QLabel;
class QLineEdit;
class QNetworkReply;
class QPushButton;

// The overlay "创建机构": name, introduction, an optional URL name checked
// live against the names already taken, and an optional icon uploaded as
// soon as it is chosen. "创建" creates the organisation, finds the user's
// own membership in it, sets the icon when one was stored, makes the new
// organisation the current one and closes the overlay. Every showing starts
// afresh, but for a creation still running: the form shows it, locked, and
// the creation ends as it would have.
class CreateOrganizationForm : public QWidget {
    Q_OBJECT

public:
    explicit CreateOrganizationForm(QWidget* parent = nullptr);

public slots:
    void OnCloseFormButtonClicked();
    void OnUpdateOrgPortrait();
    void OnCreateOrganizationRequestFinished();
    void OnLineEditTextChanged(QString text);
    void OnNameAbbrEnChanged(QString text);
    void OnConfirmButtonClicked();
    void OnGetNewOrgMemberInfoRequestFinished();
    void OnSelectOrgPortraitButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Reset();
    // The creation's state and the lock of the inputs it read, together.
    void SetCreating(bool creating);
    void UpdateConfirmButton();
    // The icon step of the creation, once the icon's upload has ended.
    void SavePortraitOrFinish();
    void Finish();
    // The body of the creation's current step; false for the reply of
    // another step and, after the toast, for a failed one.
    bool ReadStepReply(QObject* sender, QByteArray* body);
    void SendStep(QNetworkReply* reply, void (CreateOrganizationForm::*slot)());

    QPushButton* close_button_ = nullptr;
    QLabel* icon_label_ = nullptr;
    QPushButton* upload_icon_button_ = nullptr;
    QLineEdit* name_line_edit_ = nullptr;
    QLineEdit* name_abbr_line_edit_ = nullptr;
    QLineEdit* name_abbr_en_line_edit_ = nullptr;
    QLabel* url_preview_label_ = nullptr;
    QLabel* url_error_label_ = nullptr;
    QPushButton* confirm_button_ = nullptr;
    OrgUrlNameField* url_name_field_ = nullptr;
    OrgPortraitUpload* portrait_ = nullptr;
    bool icon_chosen_ = false;
    // A creation is running: the button stays disabled and the inputs it
    // read are locked until it ends.
    bool creating_ = false;
    InputLock input_lock_;
    QPointer<QNetworkReply> step_reply_;
    QMetaObject::Connection portrait_wait_;
    VLOrganization new_organization_;
    VLOrgMember new_org_member_;
};
