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
// Whether the job thread was ever started, so that Shutdown starts none.
std::atomic<bool> store_thread_started{false};

// What one job of the secret store answered; filled on the store's thread.
struct JobOutcome {
    QSemaphore done;
    QKeychain::Error error = QKeychain::NoError;
    QString text;
};

// The jobs run on a thread of their own: some backends wait on D-Bus calls
// that block, and the caller must never wait longer than the bound. The
// thread ends when the application object is destroyed (while it still
// delivers the context's deletion), or at Shutdown.
class StoreThread {
public:
    static StoreThread& instance()
    {
        static StoreThread store_thread;
        return store_thread;
    }

    QObject* Context() { return context_; }

    void Stop()
    {
        if (!thread_)
            return;
        // A deferred deletion still runs as the thread finishes.
        context_->deleteLater();
        thread_->quit();
        // A store that still hangs keeps its thread: it is left to the
        // process exit rather than waited for.
        if (thread_->wait(kStoreBoundMs))
            delete thread_;
        thread_ = nullptr;
        context_ = nullptr;
    }

private:
    StoreThread() : thread_(new QThread), context_(new QObject)
    {
        store_thread_started = true;
        thread_->setObjectName(QStringLiteral("secret store"));
        context_->moveToThread(thread_);
        thread_->start();
        qAddPostRoutine([] { StoreThread::instance().Stop(); });
    }
    ~StoreThread() { Stop(); }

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

void NoteStoreFailure()
{
    if (!store_failed.exchange(true))
        qCWarning(lcLogin) << "secrets: no secret store answers; keeping them in the private settings file";
}

// Runs one job of the secret store and waits for its answer, at most
// `bound_ms`. A job that answers later deletes itself. The job is made by
// `make_job` on the store's thread. False when the store did not answer.
bool RunBounded(const std::function<QKeychain::Job*()>& make_job, int bound_ms, QKeychain::Error* error,
                QString* text)
{
    QObject* context = StoreThread::instance().Context();
    if (!context)
        return false;
    auto outcome = std::make_shared<JobOutcome>();
    QMetaObject::invokeMethod(context, [outcome, make_job] {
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
    if (!outcome->done.tryAcquire(1, bound_ms))
        return false;
    *error = outcome->error;
    if (text)
        *text = outcome->text;
    return true;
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
        kStoreBoundMs, &error, nullptr);
    if (!answered || error != QKeychain::NoError) {
        NoteStoreFailure();
        return false;
    }
    return true;
}

enum class StoreAnswer { Value, NoEntry, Silent };

StoreAnswer StoreRead(const QString& key, int bound_ms, QString* value)
{
    QKeychain::Error error = QKeychain::NoError;
    const bool answered = RunBounded(
        [key] {
            auto* job = new QKeychain::ReadPasswordJob(kApplicationName);
            job->setKey(key);
            return job;
        },
        bound_ms, &error, value);
    if (answered && error == QKeychain::NoError)
        return StoreAnswer::Value;
    if (answered && error == QKeychain::EntryNotFound)
        return StoreAnswer::NoEntry;
    return StoreAnswer::Silent;
}

void StoreRemove(const QString& key)
{
    QKeychain::Error error = QKeychain::NoError;
    if (!RunBounded(
            [key] {
                auto* job = new QKeychain::DeletePasswordJob(kApplicationName);
                job->setKey(key);
                return job;
            },
            kStoreBoundMs, &error, nullptr) ||
        (error != QKeychain::NoError && error != QKeychain::EntryNotFound))
        NoteStoreFailure();
}

// The record, at the settings' root, that a secret lives in the store.
class StoredMark {
public:
    StoredMark(QSettings& settings, const QString& store_key)
        : settings_(settings), group_(settings.group()), path_(QStringLiteral("secret_store/") + store_key)
    {
    }
    bool IsSet()
    {
        return AtRoot([this] { return settings_.value(path_).toBool(); });
    }
    void Set()
    {
        AtRoot([this] {
            settings_.setValue(path_, true);
            return true;
        });
    }
    void Clear()
    {
        AtRoot([this] {
            settings_.remove(path_);
            return true;
        });
    }

private:
    template <typename Step>
    bool AtRoot(Step step)
    {
        while (!settings_.group().isEmpty())
            settings_.endGroup();
        const bool result = step();
        if (!group_.isEmpty())
            settings_.beginGroup(group_);
        return result;
    }

    QSettings& settings_;
    QString group_;
    QString path_;
};

// A process waits the longer bound once, for the first secret that lives in
// a store that did not answer at once.
std::atomic<bool> longer_wait_spent{false};

void WriteFallback(QSettings& settings, const QString& key, const QVariant& value)
{
    RestrictSettingsFile(settings);
    settings.setValue(key, value);
    settings.sync();
}

// Moves the settings file's copy into the store; true when the store took it.
bool MoveIntoStore(QSettings& settings, const QString& key, const QString& store_key, const QVariant& plain)
{
    if (!StoreUsable() || !StoreWrite(store_key, plain.toString()))
        return false;
    StoredMark(settings, store_key).Set();
    settings.remove(key);
    settings.sync();
    return true;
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
    const QString store_key = StoreKey(settings, key);
    if (StoreUsable() && StoreWrite(store_key, value.toString())) {
        StoredMark(settings, store_key).Set();
        // No copy in the clear stays behind (also not one of an earlier run).
        if (settings.contains(key))
            settings.remove(key);
        settings.sync();
        return;
    }
    WriteFallback(settings, key, value);
}

QVariant Read(QSettings& settings, const QString& key, bool* unavailable)
{
    if (unavailable)
        *unavailable = false;
    const QString store_key = StoreKey(settings, key);
    const QVariant plain = settings.value(key);
    StoredMark mark(settings, store_key);
    if (StoreUsable()) {
        QString stored;
        StoreAnswer answer = StoreRead(store_key, kStoreBoundMs, &stored);
        if (answer == StoreAnswer::Silent && mark.IsSet() && !longer_wait_spent.exchange(true)) {
            qCWarning(lcLogin) << "secrets: the secret store is slow to answer; waiting for it";
            answer = StoreRead(store_key, kStartupStoreBoundMs, &stored);
        }
        if (answer == StoreAnswer::Silent) {
            NoteStoreFailure();
        } else if (plain.isValid()) {
            // The file's copy is the newer one, or one of a run before the
            // store was used: it moves into the store.
            MoveIntoStore(settings, key, store_key, plain);
            return plain;
        } else if (answer == StoreAnswer::Value && !stored.isEmpty()) {
            mark.Set();
            return stored;
        } else {
            // Nothing anywhere: the mark of a secret removed elsewhere goes.
            mark.Clear();
            return QVariant();
        }
    }
    if (plain.isValid()) {
        RestrictSettingsFile(settings);
        return plain;
    }
    if (mark.IsSet()) {
        qCWarning(lcLogin).noquote() << QStringLiteral("secrets: ") + store_key +
                                            QStringLiteral(
                                                " lives in the secret store, which does not answer");
        if (unavailable)
            *unavailable = true;
    }
    return QVariant();
}

void Remove(QSettings& settings, const QString& key)
{
    const QString store_key = StoreKey(settings, key);
    settings.remove(key);
    if (StoreUsable()) {
        StoreRemove(store_key);
        if (!store_failed.load())
            StoredMark(settings, store_key).Clear();
    }
}

void Shutdown()
{
    if (store_thread_started.load())
        StoreThread::instance().Stop();
}

}  // namespace secret_store
