#pragma once

#include <QObject>

// The comment panel and its rows: the page buttons, posting with mentions,
// replies, deleting and the drafts a card keeps.
class CommentPanelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void PageSequence_data();
    void PageSequence();
    void PageBarFromThePlatform_data();
    void PageBarFromThePlatform();
    void Posting_data();
    void Posting();
    void FailedPostKeepsTheText();
    void Mentions_data();
    void Mentions();
    void ReplySendsItsTarget();
    void DeleteReloadsTheShownPage_data();
    void DeleteReloadsTheShownPage();
    void DraftsSurviveClosing();
    void Rows();
};
