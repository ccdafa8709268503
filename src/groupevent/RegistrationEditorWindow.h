#pragma once

#include "model/GroupEventRegistration.h"
#include "widgets/Backdrop.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVector>

class NoWheelComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;

// The window in which the owner corrects one registration: name, phone,
// e-mail and the extra fields, and, for a registration with a charge record,
// the identity and the fee due; the registration time, the fee paid and the
// invoice are shown read-only. A frameless application-modal top-level
// window that deletes itself when closed. "确认" emits ConfirmRequested; the
// row checks, sends and closes it.
class RegistrationEditorWindow : public BackdropWindow {
    Q_OBJECT

public:
    RegistrationEditorWindow(const QJsonObject& registration, const QJsonObject& charge,
                             const QJsonObject& invoice, const QJsonArray& identities,
                             const QJsonArray& extra_fields);

    bool is_modified() const { return modified_; }
    // Marks the first empty input red (its look returns at its next change);
    // false when there is one.
    bool CheckInputs();
    RegistrationEdit ReadEdit() const;
    // While a request runs the confirm button cannot be pressed again.
    void SetBusy(bool busy);
    void FocusFirstInput();

signals:
    void ConfirmRequested();

private:
    QWidget* BuildForm(const QJsonObject& registration, const QJsonObject& charge,
                       const QJsonObject& invoice);
    QLineEdit* AddInput(QFormLayout* form, const QString& label, const QString& text, const char* name);
    void AddReadOnly(QFormLayout* form, const QString& label, const QString& text);

    bool modified_ = false;
    bool has_charge_ = false;
    QJsonArray identities_;
    QJsonArray extra_fields_;
    QVector<QLineEdit*> required_inputs_;  // in the order they are checked
    QVector<QLineEdit*> extra_field_inputs_;
    QLineEdit* name_input_ = nullptr;
    QLineEdit* phone_input_ = nullptr;
    QLineEdit* email_input_ = nullptr;
    NoWheelComboBox* identity_chooser_ = nullptr;
    QLineEdit* total_input_ = nullptr;
    QPushButton* confirm_button_ = nullptr;
};
