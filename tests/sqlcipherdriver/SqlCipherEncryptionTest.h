#pragma once

#include <QObject>
#include <QTemporaryDir>

#include <memory>

// The file on disk is encrypted, and only the key it was made with opens it.
class SqlCipherEncryptionTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void FileHoldsNoPlainText();
    void OpenChecksTheKey_data();
    void OpenChecksTheKey();
    void KeysKeepEveryCharacter_data();
    void KeysKeepEveryCharacter();
    void CommandLineToolReadsOurFiles();
    void OpensFilesOfTheCommandLineTool();

private:
    QString Path(const QString& name) const;

    std::unique_ptr<QTemporaryDir> dir_;
};
