#pragma once

#include "model/VLOrganization.h"
#include "widgets/InputLock.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>

class OrgPortraitUpload;
class OrgUrlNameField;
class QLabel;
class QLineEdit;
class QNetworkReply;
class QPushButton;
class QTextEdit;

// The page "修改机构资料" over the content area: an organisation's icon,
// name, introduction (at most 50 characters) and optional URL name. "保存"
// sends only what changed, the icon and the texts in two requests; each
// request that succeeds announces the new record (SignalForwarder::
// UpdateOrgInfo) and refreshes the current organisation when it is the one
// edited; once all have, the form closes. While the save runs the fields
// and the icon are locked.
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
    // One press of "保存". It runs to its end even when the form is filled
    // again meanwhile (closed and opened again): what the server saved is
    // announced all the same, and only what the answers would do to the
    // form is left to the filling they belong to.
    struct SaveRun {
        int fill = 0;
        int steps_left = 0;
        bool failed = false;
        // The record the form was filled with, and the one the answers so
        // far make up.
        VLOrganization filled;
        VLOrganization record;
        // The texts it sends, when it sends them.
        bool sends_info = false;
        QString name;
        QString name_abbr;
        QString name_abbr_en;
        // The icon upload the run waits for or sends; it stays the run's
        // when the form is filled again before it ended.
        QPointer<OrgPortraitUpload> portrait;
        QMetaObject::Connection portrait_wait;
    };

    void Fill();
    bool TextsChanged() const;
    bool IsChanged() const;
    void UpdateSaveButton();
    // Locks what the user could change while the form's own save runs, and
    // unlocks it however the save ends.
    void SetSaving(bool saving);
    // The run of this filling still on its way, or null.
    SaveRun* CurrentRun();
    void SendPortrait(quint64 run_id);
    void SendInfo(quint64 run_id);
    // One request of a run ended; the last one to end closes the form when
    // none failed and the form still shows that run's filling.
    void EndSaveStep(quint64 run_id, bool succeeded);
    // The run a save request's reply belongs to, with the reply's body;
    // null for a failed one, whose step it ends (with the toast).
    SaveRun* ReadSaveReply(QNetworkReply* reply, QByteArray* body);
    void Announce(const VLOrganization& organization);
    // A run of an earlier filling saved the organisation shown: the fields
    // the user has not changed since take what it saved, and every field
    // counts as changed against it.
    void TakeSavedRun(const SaveRun& run);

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
    InputLock input_lock_;
    OrgPortraitUpload* portrait_ = nullptr;
    bool icon_changed_ = false;
    QString saved_name_;
    QString saved_name_abbr_;
    QString saved_name_abbr_en_;
    VLOrganization organization_;
    int name_abbr_limit_ = 50;
    // Counts the fillings of the form.
    int fill_ = 0;
    std::map<quint64, SaveRun> save_runs_;
    quint64 last_save_run_ = 0;
};
