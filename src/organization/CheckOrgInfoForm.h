#pragma once

#include "model/VLOrganization.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class OrgPortraitUpload;
class OrgUrlNameField;
class QLabel;
class QLineEdit;
class QNetworkReply;
class QPushButton;
class QTextEdit;

// The page "修改机构资料" over the content area: an organisation's icon,
// name, introduction (at most 50 characters) and optional URL name. "保存"
// sends only what changed, the icon and the texts in two requests; once
// every request of the save has succeeded the form announces the new record
// (SignalForwarder::UpdateOrgInfo), refreshes the current organisation when
// it is the one edited, and closes.
class CheckOrgInfoForm : public QWidget {
    Q_OBJECT

public:
    explicit CheckOrgInfoForm(QWidget* parent = nullptr);

    // The organisation the next showing fills the form with.
    void SetOrganization(const VLOrganization& organization) { organization_ = organization; }
    const VLOrganization& organization() const { return organization_; }

public slots:
    void OnUpdateOrgPortrait();
    void OnUpdateOrgInfoRequestFinished();
    void OnLineEditTextChanged(QString text);
    void OnTextEditTextChanged();
    void OnNameAbbrEnChanged(QString text);
    void OnConfirmButtonClicked();
    void OnCancelButtonClicked();
    void OnSelectOrgPortraitButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Fill();
    bool TextsChanged() const;
    bool IsChanged() const;
    void UpdateSaveButton();
    void SendPortrait();
    void SendInfo();
    // One request of the save ended; the last one to end closes the form
    // when none failed.
    void EndSaveStep(bool succeeded);
    // The body of a save request's reply; false for the reply of a save
    // the form was filled again since and, after the end of that step and
    // the toast, for a failed one.
    bool ReadSaveReply(QObject* sender, QPointer<QNetworkReply>* sent, QByteArray* body);
    void Announce(const VLOrganization& organization);

    QLabel* title_label_ = nullptr;
    QLabel* icon_label_ = nullptr;
    QPushButton* upload_icon_button_ = nullptr;
    QLineEdit* name_line_edit_ = nullptr;
    QTextEdit* name_abbr_text_edit_ = nullptr;
    QLineEdit* name_abbr_en_line_edit_ = nullptr;
    QLabel* url_preview_label_ = nullptr;
    QLabel* url_error_label_ = nullptr;
    QPushButton* save_button_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
    OrgUrlNameField* url_name_field_ = nullptr;
    OrgPortraitUpload* portrait_ = nullptr;
    bool icon_changed_ = false;
    QString saved_name_;
    QString saved_name_abbr_;
    QString saved_name_abbr_en_;
    VLOrganization organization_;
    int name_abbr_limit_ = 50;
    // The save in flight: its requests still out, whether one failed, and
    // the record the replies so far make up.
    int save_steps_left_ = 0;
    bool save_failed_ = false;
    VLOrganization saved_record_;
    QPointer<QNetworkReply> info_reply_;
    QPointer<QNetworkReply> portrait_reply_;
    QMetaObject::Connection portrait_wait_;
};
