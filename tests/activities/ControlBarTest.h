#pragma once

#include <QObject>

// The like and comment bar: likes and unlikes on the server, the counts on
// the buttons, and the buttons' pictures and colours in every state.
class ControlBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void LikeThenUnlike();
    void RefusedLikeChangesNothing_data();
    void RefusedLikeChangesNothing();
    void StartsLikedAndUnlikesByLikeId();
    void CountsAndWidths_data();
    void CountsAndWidths();
    void OneRequestAtATime();
    void WholeButtonTakesTheClick_data();
    void WholeButtonTakesTheClick();
    void LooksAsItsSheets_data();
    void LooksAsItsSheets();
};
