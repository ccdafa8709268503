/*
 * Qt Test runs initTestCase first, so red_clip_ is set before the other slots read it.
 */
#pragma once

#include <QObject>
#include <QString>

class MpvGlWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void DrawsFramesFillingFractionalFramebuffer();
    void MouseReachesPlayerAndParent();
    void RefusedRenderContextIsReported();
    void GlLookupAsksCurrentContext();

private:
    QString red_clip_;
};
