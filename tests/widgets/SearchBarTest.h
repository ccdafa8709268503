/*
 * Qt Test runs these slots by name, LineEditFollowsBar once per row that its _data slot adds.
 */
#pragma once

#include <QObject>

class SearchBarTest : public QObject {
    Q_OBJECT

private slots:
    void LineEditFollowsBar_data();
    void LineEditFollowsBar();
    void TextAndFocusAreReported();
    void Screenshot();
};
