/*
 * Turns each screen's logical DPI into a factor text, and loads, compares and saves lists of such
 * texts. Position links everything: entry i of the environment variable, of the computed list and
 * of the saved keys belongs to screen i.
 */
#include "ScaleFactors.h"

#include "common/Logging.h"
#include "common/constants/AppConstants.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

QString ScaleFactorForScreen(qreal logical_dpi, const QString& started_with)
{
    // The DPI is first multiplied by the factor already in force, so a restarted process reaches
    // the same result. 144 DPI gives 1.5 * 0.8 = "1.2"; started with "1.2" and reporting 120, it
    // is 144 again. Text that is no number counts as 0 and yields "1".
    qreal dpi = logical_dpi;
    if (!started_with.isEmpty())
        dpi = started_with.toDouble() * dpi;
    const qreal ratio = dpi / 96.0;
    const qreal factor = ratio > 1.25 ? ratio * 0.8 : 1.0;
    return QString::number(factor, 'g', 6);
}

QStringList GetWinDpiScaleFactorList()
{
    // Empty parts are kept so that "1.5;;2" still gives its third part to the third screen.
    const QStringList started_with =
        QString::fromUtf8(qgetenv("QT_SCREEN_SCALE_FACTORS")).split(QLatin1Char(';'), Qt::KeepEmptyParts);
    qCDebug(lcApp) << "-----WinDpiScaleFactorList--logicalDotsPerInchX---begin----------";
    QStringList factors;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        const qreal dpi = screens.at(i)->logicalDotsPerInchX();
        qCDebug(lcApp) << "screens[index]->logicalDotsPerInchX() " << dpi;
        QString part;
        if (i < started_with.size() && !started_with.at(i).isEmpty()) {
            part = started_with.at(i);
            qCDebug(lcApp) << "env_value_list" << i << part;
        }
        factors.append(ScaleFactorForScreen(dpi, part));
        qCDebug(lcApp) << factors.last();
    }
    qCDebug(lcApp) << "----WinDpiScaleFactorList--logicalDotsPerInchX----end----------";
    return factors;
}

bool IsScaleFactorListChanged(const QStringList& saved, const QStringList& current)
{
    qCDebug(lcApp) << "saved scale factors" << saved << "current scale factors" << current;
    // This also keeps saved.at(i) below within range.
    if (saved.size() < current.size())
        return true;
    for (int i = 0; i < current.size(); ++i) {
        qCDebug(lcApp) << saved.at(i) << current.at(i);
        if (saved.at(i) != current.at(i))
            return true;
    }
    return false;
}

QStringList ReadScaleFactors(QSettings& settings)
{
    QStringList factors;
    settings.beginGroup(kScaleFactorGroup);
    const QStringList keys = settings.childKeys();
    for (const QString& key : keys) {
        factors.append(settings.value(key).toString());
        qCDebug(lcApp) << key << factors.last();
    }
    settings.endGroup();
    return factors;
}

void WriteScaleFactors(QSettings& settings, const QStringList& factors)
{
    settings.beginGroup(kScaleFactorGroup);
    for (int i = 0; i < factors.size(); ++i) {
        // Keys beyond a shorter new list stay stored; the comparison ignores them.
        settings.setValue(kScaleFactorKeyPrefix + QString::number(i), factors.at(i));
        qCDebug(lcApp) << kScaleFactorKeyPrefix + QString::number(i) << factors.at(i);
    }
    settings.endGroup();
    // Written out now, because the restarted copy reads these settings at its start.
    settings.sync();
}
