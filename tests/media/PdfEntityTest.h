/*
 * Declares a Qt Test fixture that runs PdfEntity on PDFs written during the run. initTestCase sets
 * the folder and writes the shared files there, so the tests that open them depend on it having
 * succeeded.
 */
#pragma once

#include <QObject>
#include <QString>

class PdfEntityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void RenderFitsBox_data();
    void RenderFitsBox();
    void RenderKeepsColourAndTransparency_data();
    void RenderKeepsColourAndTransparency();
    void OpenCountsPages();
    void PageImagePngKeepsEveryPixel();
    void OpenRefusesBrokenFiles_data();
    void OpenRefusesBrokenFiles();
    void DamagedPageGivesEmptyImage();
    void DefaultEntityHoldsNoDocument();
    void WrittenImageReopensAsOnePage();
    void WriteRefusesWhatItCannotWrite_data();
    void WriteRefusesWhatItCannotWrite();
    void EntitiesOnPoolThreadsAreIndependent();
    void HostilePagesAreRefused_data();
    void HostilePagesAreRefused();
    void ImagesOfEveryDecoderRender_data();
    void ImagesOfEveryDecoderRender();
    void DecodersLetGoOfTheirMemory_data();
    void DecodersLetGoOfTheirMemory();
    void CancelStopsACallUnderWay();

private:
    /* Joins the name to dir_ without checking that the file exists, so it also serves for files to
       be written. */
    QString Fixture(const QString& name) const;
    QString dir_;
};
