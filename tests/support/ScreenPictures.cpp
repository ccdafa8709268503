/*
 * Writes pictures of widgets and screens as PNG files into the build tree. Both grabbing functions
 * end in SavePicture, so the folder, the file name and the empty result on failure are settled in
 * one place.
 */
#include "ScreenPictures.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace vltest {

QString SavePicture(const QPixmap& picture, const QString& folder, const QString& name)
{
    const QString dir = BinaryDir() + QStringLiteral("/screenshots/") + folder;
    // mkpath also succeeds for a folder that exists already, so later pictures can join earlier
    // ones.
    if (picture.isNull() || !QDir().mkpath(dir))
        return QString();
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    return picture.save(path) ? path : QString();
}

QString SaveScreenshot(QWidget* widget, const QString& folder, const QString& name)
{
    return SavePicture(widget->grab(), folder, name);
}

QString SaveScreenPicture(QScreen* screen, const QString& folder, const QString& name)
{
    return SavePicture(screen->grabWindow(0), folder, name);
}

}  // namespace vltest
