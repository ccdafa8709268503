#include "widgets/FileDialogHelper.h"

#include <QFileDialog>

FileDialogHelper* FileDialogHelper::instance()
{
    static FileDialogHelper helper;
    return &helper;
}

bool FileDialogHelper::TakeQueued(const Request& request, QStringList* result)
{
    FileDialogHelper* self = instance();
    if (self->next_results_.isEmpty()) {
        return false;
    }
    self->requests_.append(request);
    *result = self->next_results_.dequeue();
    return true;
}

QString FileDialogHelper::GetOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                          const QString& filter)
{
    QStringList queued;
    if (TakeQueued({Kind::OpenFile, caption, directory, filter}, &queued)) {
        return queued.value(0);
    }
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QStringList FileDialogHelper::GetOpenFileNames(QWidget* parent, const QString& caption,
                                               const QString& directory, const QString& filter)
{
    QStringList queued;
    if (TakeQueued({Kind::OpenFiles, caption, directory, filter}, &queued)) {
        return queued;
    }
    return QFileDialog::getOpenFileNames(parent, caption, directory, filter);
}

QString FileDialogHelper::GetSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                          const QString& filter)
{
    QStringList queued;
    if (TakeQueued({Kind::SaveFile, caption, directory, filter}, &queued)) {
        return queued.value(0);
    }
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

QString FileDialogHelper::GetExistingDirectory(QWidget* parent, const QString& caption,
                                               const QString& directory)
{
    QStringList queued;
    if (TakeQueued({Kind::Folder, caption, directory, QString()}, &queued)) {
        return queued.value(0);
    }
    return QFileDialog::getExistingDirectory(parent, caption, directory);
}

void FileDialogHelper::SetNextResult(const QStringList& result)
{
    instance()->next_results_.enqueue(result);
}

QList<FileDialogHelper::Request> FileDialogHelper::Requests()
{
    return instance()->requests_;
}

void FileDialogHelper::Reset()
{
    instance()->next_results_.clear();
    instance()->requests_.clear();
}
