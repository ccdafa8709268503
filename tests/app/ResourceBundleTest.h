/*
 * Declares the Qt Test cases for the bundled resources; each _data slot supplies the rows of its
 * namesake.
 */
#pragma once
#include <QObject>

class ResourceBundleTest : public QObject {
    Q_OBJECT
private slots:
    void EveryPathHoldsAPicture_data();
    void EveryPathHoldsAPicture();
    void DoubledSlashNamesTheSameFile();
    void EveryBundledPictureHasAConstant();
    void VoiceAnimationHasSeveralFrames();
    void TranslationLoadsFromTheBundle_data();
    void TranslationLoadsFromTheBundle();
};
