#pragma once

#include <QObject>
#include <QString>

// What the painted parts of long lists draw is what the style sheets they
// stand for drew, pixel for pixel, in every state the pointer and the
// program give them.
class PaintedLooksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void SameAsTheSheet_data();
    void SameAsTheSheet();
    void PicturesAreShared();

private:
    QString application_sheet_;
};
