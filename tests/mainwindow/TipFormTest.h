#pragma once

#include <QObject>

// The twelve tip forms: each know button emits its own hide signal, each
// picture and button lands where its layout puts it on a veil of any size,
// and the veil is painted.
class TipFormTest : public QObject {
    Q_OBJECT

private slots:
    void KnowButtonEmitsItsOwnHideSignal();
    void Layout_data();
    void Layout();
    void VeilIsPainted();
};
