#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QNetworkReply;

// The URL name of an organisation form: its link preview, the pattern check
// (ASCII letters, digits and underscores) and the server's check whether the
// name is taken. The check's reply counts only while it answers for the
// edit's current text, so an older reply that arrives late cannot accept a
// name typed since. The forms read IsAcceptable() for their buttons.
class OrgUrlNameField : public QObject {
    Q_OBJECT

public:
    OrgUrlNameField(QLineEdit* edit, QLabel* preview_label, QLabel* error_label, QObject* parent = nullptr);

    // A name that is acceptable without asking the server: the organisation's
    // own, in the editor.
    void SetOwnName(const QString& name) { own_name_ = name; }
    // Labels empty, normal sheet, and the text counts as acceptable.
    void Clear();
    // Checks the text as the edit now holds it.
    void Check(const QString& text);

    // Valid and not taken, and no check is waiting for its answer.
    bool IsAcceptable() const { return state_ == State::Accepted; }
    bool IsChecking() const { return state_ == State::Checking; }

    // The link of an organisation with that URL name, as the server forms it.
    static QString OrganizationLink(const QString& url_name);

signals:
    void StateChanged();

private slots:
    void OnCheckOrgNameAbbrEnUsedRequestFinished();

private:
    enum class State { Accepted, Invalid, Checking, Taken };

    void ShowError(const QString& text);
    void SetState(State state);

    QLineEdit* edit_ = nullptr;
    QLabel* preview_label_ = nullptr;
    QLabel* error_label_ = nullptr;
    QString own_name_;
    State state_ = State::Accepted;
    QPointer<QNetworkReply> pending_check_;
};
