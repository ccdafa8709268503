#include "SessionSecretStore.h"

#include "app/constants/AppConstants.h"

#include <qt5keychain/keychain.h>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>

namespace session_secrets {
namespace {

std::atomic<bool> store_failed{false};

struct JobOutcome {
    bool answered = false;
    QKeychain::Error error = QKeychain::NoError;
    QString text;
};

QString StoreKey(const QSettings& settings, const QString& key)
{
    const QString group = settings.group();
    return group.isEmpty() ? key : group + QLatin1Char('/') + key;
}

bool StoreUsable()
{
    // The secret store answers through the event loop of the GUI thread.
    QCoreApplication* app = QCoreApplication::instance();
    return !store_failed.load() && app && QThread::currentThread() == app->thread();
}

// Runs one job of the secret store and waits for its answer, at most
// kStoreBoundMs. A job that answers later deletes itself.
JobOutcome RunBounded(QKeychain::Job* job, const std::function<QString(QKeychain::Job*)>& read_text)
{
    JobOutcome outcome;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* finished_job) {
        outcome.answered = true;
        outcome.error = finished_job->error();
        if (read_text && outcome.error == QKeychain::NoError)
            outcome.text = read_text(finished_job);
        loop.quit();
    });
    QTimer::singleShot(kStoreBoundMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    if (!outcome.answered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!outcome.answered ||
        (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)) {
        if (!store_failed.exchange(true))
            qDebug() << "session secrets: no secret store answers; keeping them in the private settings file";
    }
    return outcome;
}

bool StoreWrite(const QString& key, const QString& value)
{
    auto* job = new QKeychain::WritePasswordJob(kApplicationName);
    job->setKey(key);
    job->setTextData(value);
    const JobOutcome outcome = RunBounded(job, nullptr);
    return outcome.answered && outcome.error == QKeychain::NoError;
}

// True when the store answered (with or without a value).
bool StoreRead(const QString& key, QString* value)
{
    auto* job = new QKeychain::ReadPasswordJob(kApplicationName);
    job->setKey(key);
    const JobOutcome outcome = RunBounded(
        job, [](QKeychain::Job* j) { return static_cast<QKeychain::ReadPasswordJob*>(j)->textData(); });
    if (!outcome.answered)
        return false;
    if (outcome.error == QKeychain::NoError) {
        *value = outcome.text;
        return true;
    }
    return outcome.error == QKeychain::EntryNotFound;
}

void StoreRemove(const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(kApplicationName);
    job->setKey(key);
    RunBounded(job, nullptr);
}

void WriteFallback(QSettings& settings, const QString& key, const QVariant& value)
{
    RestrictSettingsFile(settings);
    settings.setValue(key, value);
    settings.sync();
}

}  // namespace

void RestrictSettingsFile(const QSettings& settings)
{
    const QString path = settings.fileName();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.exists()) {
        // Created private before any secret goes in; QSettings keeps the mode
        // of an existing file when it rewrites it.
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void Write(QSettings& settings, const QString& key, const QVariant& value)
{
    if (StoreUsable() && StoreWrite(StoreKey(settings, key), value.toString())) {
        // No copy in the clear stays behind (also not one of an earlier run).
        if (settings.contains(key)) {
            settings.remove(key);
            settings.sync();
        }
        return;
    }
    WriteFallback(settings, key, value);
}

QVariant Read(QSettings& settings, const QString& key)
{
    const QString store_key = StoreKey(settings, key);
    QString stored;
    if (StoreUsable() && StoreRead(store_key, &stored)) {
        if (!stored.isEmpty())
            return stored;
        // A value kept in the clear by an earlier run moves into the store.
        const QVariant plain = settings.value(key);
        if (plain.isValid() && StoreUsable() && StoreWrite(store_key, plain.toString())) {
            settings.remove(key);
            settings.sync();
        }
        return plain;
    }
    const QVariant plain = settings.value(key);
    if (plain.isValid())
        RestrictSettingsFile(settings);
    return plain;
}

void Remove(QSettings& settings, const QString& key)
{
    settings.remove(key);
    if (StoreUsable())
        StoreRemove(StoreKey(settings, key));
}

}  // namespace session_secrets
