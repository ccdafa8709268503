#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>

#include <initializer_list>

// The objects a slot goes on to use, watched across a nested event loop (a
// question, a toast, a file dialog). Replies, deferred deletes and timers run
// inside such a loop, so the form that asked, the row it asked about or the
// attachment it meant may be gone when the loop returns:
//
//     const AliveGuard guard{this, row};
//     const QString path = FileDialogHelper::GetOpenFileName(...);
//     if (!guard)
//         return;
//
// A null pointer given counts as gone.
class AliveGuard {
public:
    AliveGuard(std::initializer_list<const QObject*> objects)
    {
        watched_.reserve(static_cast<int>(objects.size()));
        for (const QObject* object : objects)
            watched_.append(QPointer<QObject>(const_cast<QObject*>(object)));
    }

    // True while every watched object lives.
    bool Alive() const
    {
        for (const QPointer<QObject>& object : watched_) {
            if (object.isNull())
                return false;
        }
        return true;
    }
    explicit operator bool() const { return Alive(); }

private:
    QVector<QPointer<QObject>> watched_;
};
