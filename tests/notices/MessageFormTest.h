#pragma once

#include <QObject>

#include <memory>

class MessageForm;
class QWidget;

// The notice list over the real store: it opens on the first page, pages on
// as the user scrolls, stores arriving notices and counts them for the top
// bar, announces a clicked notice, and ends a visit on close and clear.
class MessageFormTest : public QObject {
    Q_OBJECT
public:
    MessageFormTest();
    ~MessageFormTest() override;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void OpensOnTheFirstPageAndPagesOn_data();
    void OpensOnTheFirstPageAndPagesOn();
    void AsksForOnePageAtATime();
    void SlidesInFromTheRightEdge();
    void ArrivingNoticesAreStoredAndCounted();
    void CommentsSharingLowBitsAreBothListed();
    void ClickAnnouncesTheNotice();
    void ClosingEndsTheVisit();
    void FailingLookUpsLeaveTheListOpen();
    void UnreadableStoreFileStillOpensTheList_data();
    void UnreadableStoreFileStillOpensTheList();

private:
    std::unique_ptr<QWidget> main_window_;
    MessageForm* form_ = nullptr;
};
