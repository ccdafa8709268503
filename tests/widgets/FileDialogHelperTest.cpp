/*
 * Tests a file dialog helper by queueing answers in advance and then asking for files or folders
 * as a form would. The helper opens a real dialog, runs the optional hook while it is open, and
 * returns the queued answer, noting each call in Requests(). Queue and record are static state
 * shared by the tests, so answers must be set before the call they serve and cleared afterwards.
 */
#include "FileDialogHelperTest.h"

#include "widgets/FileDialogHelper.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

void FileDialogHelperTest::cleanup()
{
    // Qt Test runs this after each test, even a failed one, so unused answers and old requests
    // can't leak into the next test's counts.
    FileDialogHelper::Reset();
}

void FileDialogHelperTest::NextResultsAnswerInOrder()
{
    using Kind = FileDialogHelper::Kind;
    FileDialogHelper::SetNextResult(QStringLiteral("/data/报告.pdf"));
    FileDialogHelper::SetNextResult(
        QStringList{QStringLiteral("/data/a.png"), QStringLiteral("/data/b.png")});
    // An empty string stands for cancelling in a multiple pick too: the third call below must give
    // an empty list, not a list holding one empty string.
    FileDialogHelper::SetNextResult(QString());  // the user cancels
    FileDialogHelper::SetNextResult(QStringLiteral("/data/exports"));
    QCOMPARE(FileDialogHelper::GetOpenFileName(nullptr, QStringLiteral("选择文件"),
                                               QStringLiteral("报告文件(*.pdf)")),
             QStringLiteral("/data/报告.pdf"));
    QCOMPARE(FileDialogHelper::GetOpenFileNames(nullptr, QStringLiteral("选择图片"),
                                                QStringLiteral("图片文件(*.png *.jpg *.jpeg)")),
             (QStringList{QStringLiteral("/data/a.png"), QStringLiteral("/data/b.png")}));
    QCOMPARE(FileDialogHelper::GetOpenFileNames(nullptr, QStringLiteral("选择文档"),
                                                QStringLiteral("所有文件(*.*)")),
             QStringList());
    QCOMPARE(FileDialogHelper::GetExistingDirectory(nullptr, QStringLiteral("选择下载位置")),
             QStringLiteral("/data/exports"));

    // The record follows call order and includes the cancelled pick, which makes four entries for
    // four answers.
    const QList<FileDialogHelper::Request> asked = FileDialogHelper::Requests();
    QCOMPARE(asked.size(), 4);
    QCOMPARE(asked.at(0).kind, Kind::OpenFile);
    QCOMPARE(asked.at(0).title, QStringLiteral("选择文件"));
    QCOMPARE(asked.at(1).kind, Kind::OpenFiles);
    QCOMPARE(asked.at(2).kind, Kind::OpenFiles);
    QCOMPARE(asked.at(3).kind, Kind::Folder);
}

void FileDialogHelperTest::DialogsAreSetUpAsEveryFormNeeds()
{
    QWidget form;
    // One answer for each of the two dialogs below. Both are cancelled, since this test looks at
    // the setup and not at the results.
    FileDialogHelper::SetNextResult(QString());
    FileDialogHelper::SetNextResult(QString());
    FileDialogHelper::GetOpenFileNames(&form, QStringLiteral("选择图片"),
                                       QStringLiteral("图片文件(*.png *.jpg *.jpeg)"));
    FileDialogHelper::GetExistingDirectory(&form, QStringLiteral("选择下载位置"));

    const QList<FileDialogHelper::Request> asked = FileDialogHelper::Requests();
    QCOMPARE(asked.size(), 2);
    // A file pick: Qt's own read-only dialog in detail view, in the home folder.
    const FileDialogHelper::Request files = asked.at(0);
    QCOMPARE(files.parent, &form);
    QCOMPARE(files.title, QStringLiteral("选择图片"));
    QCOMPARE(files.filter, QStringLiteral("图片文件(*.png *.jpg *.jpeg)"));
    QCOMPARE(files.directory, QDir::homePath());
    QVERIFY(files.detail_view);
    QVERIFY(files.read_only);
    QVERIFY(!files.platform_dialog);
    QVERIFY(!files.dirs_only);
    // A folder pick shows folders only, and may make a new one.
    const FileDialogHelper::Request folder = asked.at(1);
    QCOMPARE(folder.parent, &form);
    QCOMPARE(folder.title, QStringLiteral("选择下载位置"));
    QCOMPARE(folder.directory, QDir::homePath());
    QVERIFY(folder.dirs_only);
    QVERIFY(!folder.read_only);
}

void FileDialogHelperTest::AnswersFromInsideTheOpenDialog()
{
    QWidget form;
    // QPointer turns null when the dialog is deleted, so the check after the call can tell that
    // without touching freed memory.
    QPointer<QFileDialog> seen;
    bool child_of_form = false;
    FileDialogHelper::SetNextResult(QStringLiteral("/data/成员.xlsx"), [&seen, &child_of_form, &form] {
        // The active modal widget exists only while the dialog is open, so parent and visibility
        // are noted here and checked once the call has returned.
        seen = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        child_of_form = seen && seen->parent() == &form && seen->isVisible();
    });
    QCOMPARE(FileDialogHelper::GetOpenFileName(&form, QStringLiteral("选择文件"),
                                               QStringLiteral("表格文件(*.xlsx *.xls)")),
             QStringLiteral("/data/成员.xlsx"));
    // The hook ran inside the real dialog, a child of the form, gone since.
    QVERIFY(child_of_form);
    QVERIFY(seen.isNull());
    QCOMPARE(FileDialogHelper::Requests().size(), 1);
    // A dialog merely hidden would still be among the form's children and would pile up with each
    // pick.
    QVERIFY(form.findChildren<QFileDialog*>().isEmpty());

    QString title;
    // The title is copied out of the open dialog itself, whereas Requests() holds what the helper
    // recorded. It stays empty if no dialog was open, and the comparison below then fails.
    FileDialogHelper::SetNextResult(QString(), [&title] {
        if (QWidget* open = QApplication::activeModalWidget())
            title = open->windowTitle();
    });
    QCOMPARE(FileDialogHelper::GetExistingDirectory(&form, QStringLiteral("选择下载位置")), QString());
    QCOMPARE(title, QStringLiteral("选择下载位置"));
}

void FileDialogHelperTest::ParentGoneWhileOpenAnswersNothing()
{
    auto form = std::make_unique<QWidget>();
    QWidget* parent = form.get();
    // The hook destroys the form, and with it any child dialog, in the middle of the call. The
    // queued path must then be dropped and an empty string returned, so that a caller whose form
    // is gone isn't handed a file.
    FileDialogHelper::SetNextResult(QStringLiteral("/data/a.mp4"), [&form] { form.reset(); });
    QCOMPARE(FileDialogHelper::GetOpenFileName(parent, QStringLiteral("选择视频"),
                                               QStringLiteral("视频文件(*.mp4)")),
             QString());
    QVERIFY(!form);
}
