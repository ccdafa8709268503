/*
 * Declares tests of file size texts, file type icons and QR codes, mostly driven by _data tables.
 */
#pragma once

#include <QObject>

class WidgetUtilitiesTest : public QObject {
    Q_OBJECT

private slots:
    void FileSizeText_data();
    void FileSizeText();
    void FileTypeIcon_data();
    void FileTypeIcon();
    void QrcodeDecodesToText_data();
    void QrcodeDecodesToText();
    void QrcodeFillsSizeWithoutQuietZone();
};
