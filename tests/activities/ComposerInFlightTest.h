#pragma once

#include <QObject>

#include <memory>

class PostActivityForm;
class QWidget;

// The composer while its post is on its way, against the local platform:
// what the post depends on is locked until the answer came, the answer
// closes the composer's page with whatever lies over it, a cancel ends
// the post's run so its late answer changes nothing, a post given up on the
// circle page stays gone, and a composer taller than the window scrolls.
class ComposerInFlightTest : public QObject {
    Q_OBJECT

public:
    ComposerInFlightTest();
    ~ComposerInFlightTest() override;

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void AttachmentsLockWhileThePostIsOnItsWay_data();
    void AttachmentsLockWhileThePostIsOnItsWay();
    void TextAndMentionsLockWhileThePostIsOnItsWay_data();
    void TextAndMentionsLockWhileThePostIsOnItsWay();
    void AnswerClosesTheComposersPage_data();
    void AnswerClosesTheComposersPage();
    void FailedPostUnlocks_data();
    void FailedPostUnlocks();
    void CancelEndsThePostsRun_data();
    void CancelEndsThePostsRun();
    void DeletedPreviewStaysDeleted();
    void TallComposerScrollsToItsPublishButton();

private:
    std::unique_ptr<QWidget> window_;
    PostActivityForm* form_ = nullptr;
};
