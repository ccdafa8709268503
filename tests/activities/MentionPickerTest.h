#pragma once

#include <QObject>

// The mention picker against the local platform's member list, alone and
// on the overlay host's road from the composer and back.
class MentionPickerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void ListsMembersButNotTheUserInServerOrder();
    void FiltersByCaseSensitiveName();
    void SelectsAllShownOnly();
    void OpensWithEverybodySelected();
    void KeepsTheHandedInIdsWithoutMembers_data();
    void KeepsTheHandedInIdsWithoutMembers();
    void ForgetsAnAskerThatWent();
    void AnswerReachesTheComposer();
};
