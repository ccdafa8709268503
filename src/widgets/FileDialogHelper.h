#pragma once

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

class QWidget;

// The one road through which every form asks the user for a file or a
// folder. A test gives the next result in advance; the picker then answers at
// once without a window, and the request is recorded.
class FileDialogHelper {
public:
    enum class Kind { OpenFile, OpenFiles, SaveFile, Folder };

    struct Request {
        Kind kind;
        QString caption;
        QString directory;
        QString filter;
    };

    static QString GetOpenFileName(QWidget* parent, const QString& caption,
                                   const QString& directory = QString(), const QString& filter = QString());
    static QStringList GetOpenFileNames(QWidget* parent, const QString& caption,
                                        const QString& directory = QString(),
                                        const QString& filter = QString());
    static QString GetSaveFileName(QWidget* parent, const QString& caption,
                                   const QString& directory = QString(), const QString& filter = QString());
    static QString GetExistingDirectory(QWidget* parent, const QString& caption,
                                        const QString& directory = QString());

    // Test seam. An empty result stands for a cancelled picker.
    static void SetNextResult(const QStringList& result);
    static void SetNextResult(const QString& result)
    {
        SetNextResult(result.isEmpty() ? QStringList() : QStringList{result});
    }
    static QList<Request> Requests();
    static void Reset();

private:
    static FileDialogHelper* instance();
    // True with the queued result when a test gave one.
    static bool TakeQueued(const Request& request, QStringList* result);

    QQueue<QStringList> next_results_;
    QList<Request> requests_;
};
