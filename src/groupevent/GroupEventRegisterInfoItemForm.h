#pragma once

#include "RegistrationEditorWindow.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

// One row of an event's registration list: tick box, number, name, date of
// registration, identity, payment state, and the edit and delete buttons.
// The editor window corrects the registration; after a successful update or
// a finished delete the row emits UpdateRegisterInfo and the list reloads.
// Rows start hidden: the list shows those of its current page.
class GroupEventRegisterInfoItemForm : public QWidget {
    Q_OBJECT

public:
    explicit GroupEventRegisterInfoItemForm(QWidget* parent = nullptr);
    ~GroupEventRegisterInfoItemForm() override;

    // Called by the list in this order.
    void SetIdentityList(const QJsonArray& identities);
    void SetExtraFieldList(const QJsonArray& fields);
    void SetRegisterInfo(const QJsonObject& registration);
    void SetGroupId(int group_id) { group_id_ = group_id; }
    void SetEventId(int event_id) { event_id_ = event_id; }
    void SetChargeInfo(const QJsonObject& charge);
    void SetInvoice(const QJsonObject& invoice) { invoice_ = invoice; }
    void SetSequence(int sequence);

    void SetRowStyle(const QString& style);
    // The keyword is a case-sensitive regular expression searched in the
    // row's texts, the phone, the e-mail and the extra fields.
    bool Matches(const QString& keyword) const;

    QCheckBox* check_box() const { return check_box_; }
    RegistrationEditorWindow* editor() const { return editor_; }

signals:
    void UpdateRegisterInfo();

private:
    void ShowEditor();
    void SubmitRegisterInfo();
    void OnUpdateRegisterInfoRequestFinished(class QNetworkReply* reply);
    void ShowDeleteConfirmation();
    void DeleteRegistration();
    QLabel* NewCell(int x, int width, const char* name);

    int group_id_ = 0;
    int event_id_ = 0;
    bool has_no_charge_ = true;
    QJsonObject register_info_;
    QJsonObject charge_info_;
    QJsonObject invoice_;
    QJsonArray register_identity_;
    QJsonArray other_info_;
    QPushButton* row_button_ = nullptr;
    QCheckBox* check_box_ = nullptr;
    QLabel* sequence_label_ = nullptr;
    QLabel* name_label_ = nullptr;
    QLabel* register_time_label_ = nullptr;
    QLabel* identity_label_ = nullptr;
    QLabel* payment_label_ = nullptr;
    QPointer<RegistrationEditorWindow> editor_;
};
