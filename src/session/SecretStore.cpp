#include "SecretStore.h"

#include "common/Logging.h"
#include "common/constants/AppConstants.h"

#include <qt5keychain/keychain.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace secret_store {
namespace {

std::atomic<bool> store_failed{false};

// What one job of the secret store answered; filled on the store's thread.
struct JobOutcome {
    QSemaphore done;
    QKeychain::Error error = QKeychain::NoError;
    QString text;
};

// The jobs run on a thread of their own: some backends wait on D-Bus calls
// that block, and the caller must never wait longer than the bound.
class StoreThread {
public:
    static StoreThread& instance()
    {
        static StoreThread store_thread;
        return store_thread;
    }

    QObject* Context() { return context_; }

private:
    StoreThread() : thread_(new QThread), context_(new QObject)
    {
        thread_->setObjectName(QStringLiteral("secret store"));
        context_->moveToThread(thread_);
        thread_->start();
    }
    ~StoreThread()
    {
        QMetaObject::invokeMethod(context_, [context = context_] { delete context; });
        thread_->quit();
        // A store that still hangs keeps its thread: it is left to the
        // process exit rather than waited for.
        if (thread_->wait(kStoreBoundMs))
            delete thread_;
    }

    QThread* thread_;
    QObject* context_;
};

QString StoreKey(const QSettings& settings, const QString& key)
{
    const QString group = settings.group();
    return group.isEmpty() ? key : group + QLatin1Char('/') + key;
}

bool StoreUsable()
{
    // Only the GUI thread asks the store (the bound blocks its caller).
    QCoreApplication* app = QCoreApplication::instance();
    return !store_failed.load() && app && QThread::currentThread() == app->thread();
}

// Runs one job of the secret store and waits for its answer, at most
// kStoreBoundMs. A job that answers later deletes itself. The job is made by
// `make_job` on the store's thread.
bool RunBounded(const std::function<QKeychain::Job*()>& make_job, QKeychain::Error* error, QString* text)
{
    auto outcome = std::make_shared<JobOutcome>();
    QMetaObject::invokeMethod(StoreThread::instance().Context(), [outcome, make_job] {
        QKeychain::Job* job = make_job();
        QObject::connect(job, &QKeychain::Job::finished, [outcome](QKeychain::Job* finished_job) {
            outcome->error = finished_job->error();
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished_job))
                outcome->text = read->textData();
            outcome->done.release();
        });
        job->setAutoDelete(true);
        job->start();
    });
    const bool answered = outcome->done.tryAcquire(1, kStoreBoundMs);
    if (answered) {
        *error = outcome->error;
        if (text)
            *text = outcome->text;
    }
    if (!answered || (outcome->error != QKeychain::NoError && outcome->error != QKeychain::EntryNotFound)) {
        if (!store_failed.exchange(true))
            qCWarning(lcLogin)
                << "secrets: no secret store answers; keeping them in the private settings file";
    }
    return answered;
}

bool StoreWrite(const QString& key, const QString& value)
{
    QKeychain::Error error = QKeychain::NoError;
    const bool answered = RunBounded(
        [key, value] {
            auto* job = new QKeychain::WritePasswordJob(kApplicationName);
            job->setKey(key);
            job->setTextData(value);
            return job;
        },
        &error, nullptr);
    return answered && error == QKeychain::NoError;
}

// True when the store answered (with or without a value).
bool StoreRead(const QString& key, QString* value)
{
    QKeychain::Error error = QKeychain::NoError;
    QString text;
    const bool answered = RunBounded(
        [key] {
            auto* job = new QKeychain::ReadPasswordJob(kApplicationName);
            job->setKey(key);
            return job;
        },
        &error, &text);
    if (!answered)
        return false;
    if (error == QKeychain::NoError) {
        *value = text;
        return true;
    }
    return error == QKeychain::EntryNotFound;
}

void StoreRemove(const QString& key)
{
    QKeychain::Error error = QKeychain::NoError;
    RunBounded(
        [key] {
            auto* job = new QKeychain::DeletePasswordJob(kApplicationName);
            job->setKey(key);
            return job;
        },
        &error, nullptr);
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

}  // namespace secret_store
