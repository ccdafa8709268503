#include "FileDialogHelperTest.h"

#include "widgets/FileDialogHelper.h"

#include <QTest>

void FileDialogHelperTest::cleanup()
{
    FileDialogHelper::Reset();
}

void FileDialogHelperTest::NextResultsAnswerInOrder()
{
    using Kind = FileDialogHelper::Kind;
    FileDialogHelper::SetNextResult(QStringLiteral("/data/报告.pdf"));
    FileDialogHelper::SetNextResult(
        QStringList{QStringLiteral("/data/a.png"), QStringLiteral("/data/b.png")});
    FileDialogHelper::SetNextResult(QString());  // the user cancels
    FileDialogHelper::SetNextResult(QStringLiteral("/data/exports"));
    // Answered at once: a real picker would block this test.
    QCOMPARE(FileDialogHelper::GetOpenFileName(nullptr, QStringLiteral("选择文件"), QStringLiteral("/data"),
                                               QStringLiteral("PDF (*.pdf)")),
             QStringLiteral("/data/报告.pdf"));
    QCOMPARE(FileDialogHelper::GetOpenFileNames(nullptr, QStringLiteral("选择图片")),
             (QStringList{QStringLiteral("/data/a.png"), QStringLiteral("/data/b.png")}));
    QCOMPARE(FileDialogHelper::GetSaveFileName(nullptr, QStringLiteral("保存二维码")), QString());
    QCOMPARE(FileDialogHelper::GetExistingDirectory(nullptr, QStringLiteral("选择文件夹")),
             QStringLiteral("/data/exports"));

    const QList<FileDialogHelper::Request> asked = FileDialogHelper::Requests();
    QCOMPARE(asked.size(), 4);
    QCOMPARE(asked.at(0).kind, Kind::OpenFile);
    QCOMPARE(asked.at(0).caption, QStringLiteral("选择文件"));
    QCOMPARE(asked.at(0).directory, QStringLiteral("/data"));
    QCOMPARE(asked.at(0).filter, QStringLiteral("PDF (*.pdf)"));
    QCOMPARE(asked.at(1).kind, Kind::OpenFiles);
    QCOMPARE(asked.at(2).kind, Kind::SaveFile);
    QCOMPARE(asked.at(3).kind, Kind::Folder);
}
