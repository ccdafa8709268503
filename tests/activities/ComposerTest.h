#pragma once

#include <QObject>

#include <memory>

class PostActivityForm;
class QWidget;

// The activity composer against the local platform: the four post kinds
// with real files, their limits, the image post's road through the circle
// page (preview, failure banner, resend), cancelling, and its pictures.
class ComposerTest : public QObject {
    Q_OBJECT

public:
    ComposerTest();
    ~ComposerTest() override;

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void TextPostCarriesMentions();
    void ImagePostHeadsTheFeedAndResends();
    void RefusesTooMuch_data();
    void RefusesTooMuch();
    void TellsOversizedFilesAtTheLimit();
    void FilePostWaitsForEveryUpload();
    void VideoPostCarriesItsUpload();
    void DeletedUploadingVideoSaysNothing();
    void MismatchedTicketsFailThePost();
    void CancellingAsksWhenThereIsContent_data();
    void CancellingAsksWhenThereIsContent();
    void DroppedFilesGiveUpTheirTickets();
    void Pictures();

private:
    std::unique_ptr<QWidget> window_;
    PostActivityForm* form_ = nullptr;
};
