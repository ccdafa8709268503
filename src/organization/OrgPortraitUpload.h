#pragma once

#include "model/QiniuUploadParameter.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QNetworkReply;
class QWidget;

// The icon of an organisation form: the user picks a picture, which is shown
// at once and uploaded to cloud storage at once (a ticket of the type
// "org-portrait" for its checksum, then the bytes on the thread pool), before
// the organisation is saved. Only an icon that reached the storage counts as
// stored; the form sends its ticket's key and domain to the server then.
class OrgPortraitUpload : public QObject {
    Q_OBJECT

public:
    enum class State { None, Uploading, Stored, Failed };

    explicit OrgPortraitUpload(QObject* parent = nullptr);

    // Asks for a picture and starts its upload. False when the user cancelled.
    bool Choose(QWidget* dialog_parent, QLabel* icon_label);
    // Forgets the picture, its ticket and any upload still running.
    void Reset();

    State state() const { return state_; }
    // The ticket of the stored icon; empty unless state() is Stored.
    QiniuUploadParameter ticket() const { return state_ == State::Stored ? ticket_ : QiniuUploadParameter(); }

signals:
    // The upload of the current picture ended, stored or not.
    void Finished(bool stored);

private slots:
    void OnGetQiniuUploadParameter();

private:
    void StartUpload();
    void Fail(const QString& toast);

    State state_ = State::None;
    QByteArray data_;
    QiniuUploadParameter ticket_;
    QPointer<QNetworkReply> ticket_reply_;
    // Tells the upload of the current picture from those of earlier ones.
    int generation_ = 0;
};
