#pragma once

#include <QObject>

// The rows of the circle lists: the followed-circle row, the section header
// and the new-activity banner of the open circle.
class CircleRowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void UnreadBadge_data();
    void UnreadBadge();
    void RowTexts_data();
    void RowTexts();
    void SelectionIsStickyAndAnnounced();
    void FirstRowOfAnEmptyListIsSelected();
    void HeaderButtons_data();
    void HeaderButtons();
    void Banner_data();
    void Banner();
};
