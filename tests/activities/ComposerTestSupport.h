#pragma once

#include "FakePlatform.h"
#include "model/VLFavo.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class PostActivityForm;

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

// Forgets the platform's scripted replies, recorded requests and upload
// errors, and the answers and records of the box and dialog seams.
void ResetPlatformAndSeams(vltest::FakePlatform& platform);
// The demo circle of every kind of activity (高一年级组), where the posts go.
VLFavoGroup KindsCircle();
// The texts of the boxes and toasts shown since the seam was reset, in order.
QStringList ShownTexts();
// A shown window with a composer for KindsCircle in its middle, on grey.
std::unique_ptr<QWidget> ShowComposer(PostActivityForm** form);

}  // namespace composertest
