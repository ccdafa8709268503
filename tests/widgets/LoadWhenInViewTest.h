#pragma once

#include <QObject>

// Loads that wait for their widget to be painted in view: a row far down a
// list waits until it is scrolled to; it loads once; a widget that goes
// first never loads.
class LoadWhenInViewTest : public QObject {
    Q_OBJECT

private slots:
    void LoadsOnceInView();
    void WaitsForTheListToScroll();
    void GoneBeforeItShowedLoadsNothing();
};
