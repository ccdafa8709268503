#pragma once

#include <QImage>

class QIODevice;

// Writes a rendered page as PNG. Deflate's fastest level: a slide's flat
// areas still compress well, at a fraction of the default level's time,
// which dominated the conversion of a deck.
bool WritePageImagePng(const QImage& image, QIODevice* device);
bool WritePageImagePng(const QImage& image, const QString& file_path);
