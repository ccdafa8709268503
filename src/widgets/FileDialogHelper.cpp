/*
 * Runs every pick through one function that sets up the dialog, records its settings, runs it
 * modally and returns the chosen paths. A singleton holds the recorded requests and the queue of
 * prepared answers. A prepared answer is posted as a timer before the dialog starts, so it fires
 * inside the dialog's own loop.
 */
#include "widgets/FileDialogHelper.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

// Only the latest picks matter to a test.
constexpr int kMaxRequests = 256;

}  // namespace

FileDialogHelper* FileDialogHelper::instance()
{
    static FileDialogHelper helper;
    return &helper;
}

QString FileDialogHelper::GetOpenFileName(QWidget* parent, const QString& title, const QString& filter)
{
    // With an empty list value(0) gives an empty string, so a cancelled pick needs no check.
    return Pick(Kind::OpenFile, parent, title, filter).value(0);
}

QStringList FileDialogHelper::GetOpenFileNames(QWidget* parent, const QString& title, const QString& filter)
{
    return Pick(Kind::OpenFiles, parent, title, filter);
}

QString FileDialogHelper::GetExistingDirectory(QWidget* parent, const QString& title)
{
    return Pick(Kind::Folder, parent, title, QString()).value(0);
}

QStringList FileDialogHelper::Pick(Kind kind, QWidget* parent, const QString& title, const QString& filter)
{
    // On the heap: a parent that goes while the dialog is open takes it along.
    QPointer<QFileDialog> dialog = new QFileDialog(parent);
    // The dialog must outlive exec(), because its selected files are read afterwards.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowTitle(title);
    dialog->setDirectory(QDir::homePath());
    if (kind == Kind::Folder) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        dialog->setFileMode(kind == Kind::OpenFiles ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog->setViewMode(QFileDialog::Detail);
        dialog->setOption(QFileDialog::ReadOnly, true);
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        dialog->setNameFilter(filter);
    }

    FileDialogHelper* self = instance();
    self->requests_.append(Describe(kind, *dialog, parent));
    // The 257th pick drops the oldest record, so the list can't grow without end.
    while (self->requests_.size() > kMaxRequests)
        self->requests_.removeFirst();

    bool answered = false;
    QStringList answer;
    if (!self->next_answers_.isEmpty()) {
        // Taken off the queue before the dialog runs, so a pick started from within it gets the
        // following answer.
        Answer next = self->next_answers_.dequeue();
        answered = true;
        answer = next.result;
        QPointer<QDialog> open = dialog.data();
        // The dialog is the timer's context: if it is destroyed first, the lambda never runs.
        QTimer::singleShot(0, open, [open, next = std::move(next)] {
            if (next.while_open)
                next.while_open();
            // The callback may have destroyed the dialog, so the pointer is checked again.
            if (open)
                open->done(next.result.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
        });
    }

    const int result = dialog->exec();
    // The parent went while the loop ran and took the dialog along; this counts as cancelled.
    if (!dialog)
        return {};
    // done() selects nothing in the dialog, so a prepared answer is returned from the copy made
    // before the move.
    const QStringList chosen = answered ? answer : dialog->selectedFiles();
    delete dialog;
    return result == QDialog::Accepted ? chosen : QStringList();
}

FileDialogHelper::Request FileDialogHelper::Describe(Kind kind, const QFileDialog& dialog, QWidget* parent)
{
    Request request;
    request.kind = kind;
    request.title = dialog.windowTitle();
    request.directory = dialog.directory().absolutePath();
    // Joined with ";;", the separator Qt uses between name filters.
    request.filter = dialog.nameFilters().join(QStringLiteral(";;"));
    request.parent = parent;
    request.detail_view = dialog.viewMode() == QFileDialog::Detail;
    request.read_only = dialog.testOption(QFileDialog::ReadOnly);
    request.platform_dialog = !dialog.testOption(QFileDialog::DontUseNativeDialog);
    request.dirs_only = dialog.testOption(QFileDialog::ShowDirsOnly);
    return request;
}

void FileDialogHelper::SetNextResult(const QStringList& result, WhileOpen while_open)
{
    instance()->next_answers_.enqueue({result, std::move(while_open)});
}

QList<FileDialogHelper::Request> FileDialogHelper::Requests()
{
    return instance()->requests_;
}

void FileDialogHelper::Reset()
{
    instance()->next_answers_.clear();
    instance()->requests_.clear();
}
