#pragma once

#include <QObject>

// The plain types under the circle forms: which feed reply belongs to which
// request, the highlighted search texts, who may remove and who may be
// invited, the share link and its file name, and the posts still uploading.
class CircleRulesTest : public QObject {
    Q_OBJECT

private slots:
    void FeedPagesOneAtATime();
    void FeedDropsRepliesOfOtherRequests_data();
    void FeedDropsRepliesOfOtherRequests();
    void FeedReloadDuringPageRequest_data();
    void FeedReloadDuringPageRequest();
    void FeedScrollThreshold_data();
    void FeedScrollThreshold();
    void LatestRequestAnswersOnce();

    void Highlight_data();
    void Highlight();
    void ParseMatched_data();
    void ParseMatched();

    void RemovalRight_data();
    void RemovalRight();
    void Candidates();
    void FriendNames_data();
    void FriendNames();
    void FiltersAreCaseSensitive();

    void ShareLink();
    void QrcodeFileName_data();
    void QrcodeFileName();

    void PendingPosts();
    void MemberEntryFromJson();
    void SearchResultFromJson();
};
