#pragma once

#include <QImage>
#include <QString>
#include <QVector>

// Writes the frames as a looping GIF animation with one global palette. The
// frames are opaque and of one size; at most 256 colours are kept.
bool WriteGif(const QString& path, const QVector<QImage>& frames, int delay_ms);
