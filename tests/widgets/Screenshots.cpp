/*
 * Renders a widget into a PNG file below the build's binary directory, creating the folder first
 * and returning an empty path on failure.
 */
#include "Screenshots.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

QString SaveScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = vltest::BinaryDir() + QStringLiteral("/screenshots/widgets");
    if (!QDir().mkpath(folder)) {
        return QString();
    }
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // grab() makes the widget paint itself into a pixmap, so windows covering it on the screen do
    // not show up in the picture.
    return widget->grab().save(path) ? path : QString();
}
