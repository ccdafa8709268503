#pragma once

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

// The one road through which every form asks the user for a file or a folder.
// A pick is a QFileDialog with the form as parent, in the user's home folder.
// A file pick shows the detail view, read-only (no renaming, deleting or new
// folders), in Qt's own dialog rather than the platform's; a folder pick
// shows folders only.
// It runs a nested event loop: the caller re-checks what it acts on after it
// returns (common/AliveGuard.h).
//
// The test seam gives the next result in advance: the real dialog still
// opens and runs its loop, and the result is given from inside it.
class FileDialogHelper {
public:
    enum class Kind { OpenFile, OpenFiles, Folder };

    // What a dialog was set up with, recorded at every pick.
    struct Request {
        Kind kind = Kind::OpenFile;
        QString title;
        QString directory;
        QString filter;
        QWidget* parent = nullptr;
        bool detail_view = false;
        bool read_only = false;
        bool platform_dialog = true;  // false with DontUseNativeDialog
        bool dirs_only = false;
    };

    // An existing file; empty when cancelled.
    static QString GetOpenFileName(QWidget* parent, const QString& title, const QString& filter);
    // Existing files; empty when cancelled.
    static QStringList GetOpenFileNames(QWidget* parent, const QString& title, const QString& filter);
    // A folder; empty when cancelled.
    static QString GetExistingDirectory(QWidget* parent, const QString& title);

    // Test seam. `while_open` runs inside the open dialog's loop before the
    // answer; an empty result stands for a cancelled dialog.
    using WhileOpen = std::function<void()>;
    static void SetNextResult(const QStringList& result, WhileOpen while_open = {});
    static void SetNextResult(const QString& result, WhileOpen while_open = {})
    {
        SetNextResult(result.isEmpty() ? QStringList() : QStringList{result}, std::move(while_open));
    }
    static QList<Request> Requests();
    static void Reset();

private:
    struct Answer {
        QStringList result;
        WhileOpen while_open;
    };

    static FileDialogHelper* instance();
    static QStringList Pick(Kind kind, QWidget* parent, const QString& title, const QString& filter);
    static Request Describe(Kind kind, const QFileDialog& dialog, QWidget* parent);

    QQueue<Answer> next_answers_;
    QList<Request> requests_;
};
