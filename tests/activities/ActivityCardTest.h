#pragma once

#include <QObject>

// The activity card: every kind of activity, the folded text, the exact
// height, the time of posting, the menu and deleting.
class ActivityCardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void EveryKindRenders_data();
    void EveryKindRenders();
    void TextFoldsAboveTheThreshold();
    void UnfoldAndFoldAgain();
    void OtherUsersWordsStayText();
    void HeightIsExact_data();
    void HeightIsExact();
    void TimeOfPosting_data();
    void TimeOfPosting();
    void MenuForAuthorOrOwner_data();
    void MenuForAuthorOrOwner();
    void Delete_data();
    void Delete();
    void CardOutsideAFeed();
};
