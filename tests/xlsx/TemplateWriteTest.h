#pragma once

#include <QObject>
#include <QTemporaryDir>

#include <memory>

// New workbooks written through QXlsx::Document: the member template, read
// back by our reader and by openpyxl; saves that fail leave nothing behind;
// what a document refuses to write.
class TemplateWriteTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void WritesTheMemberTemplate();
    void ReplacesAnExistingFileWhole();
    void FailedSaveLeavesNothing_data();
    void FailedSaveLeavesNothing();
    void RefusesWhatACellCannotHold_data();
    void RefusesWhatACellCannotHold();
    void KeepsTheLongestTextACellHolds();
    void RewritingACellKeepsItsAddress();
    void DocumentReadFromAFileIsNotWritten();

private:
    std::unique_ptr<QTemporaryDir> folder_;
};
