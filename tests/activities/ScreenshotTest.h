#pragma once

#include <QObject>

// Pictures of the cards to look at: a feed with every kind of card, a card
// with its comment panel open, the buttons of both under the pointer, the
// post failure banner, and the composer with nine files in a window as large
// as the screen, scrolled to its top and to its publish button. The program
// runs at scale 1 and again at 1.5
// (QT_SCALE_FACTOR).
class ScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void FeedOfEveryKind();
    void CardWithItsComments();
    void ButtonsUnderThePointer();
    void FailureBanner();
    void ComposerTallerThanTheWindow();
};
