#pragma once

#include "FakePlatform.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Files and platform look-ups the composer's tests share.
namespace composertest {

// A picture of that size saved under the sandbox ("png" or "jpg"); its path.
QString WriteImage(const QString& name, int width, int height, const char* format = "PNG");
// A sparse file of exactly that size; its path.
QString WriteSparseFile(const QString& name, qint64 size);
// An mp4 clip of that length made by ffmpeg (video and silent audio); its
// path, empty when ffmpeg failed.
QString VideoClip(const QString& name, double seconds);
QString Md5Hex(const QByteArray& bytes);
QString FileMd5Hex(const QString& path);

// The JSON body of the last request to that path, empty when none came.
QJsonObject LastJsonBody(vltest::FakePlatform& platform, const QString& method, const QString& path);
int RequestCount(vltest::FakePlatform& platform, const QString& method, const QString& path);

}  // namespace composertest
