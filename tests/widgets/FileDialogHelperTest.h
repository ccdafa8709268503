/*
 * Declares the file dialog tests; Qt Test runs cleanup() after each of the others.
 */
#pragma once

#include <QObject>

class FileDialogHelperTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void NextResultsAnswerInOrder();
    void DialogsAreSetUpAsEveryFormNeeds();
    void AnswersFromInsideTheOpenDialog();
    void ParentGoneWhileOpenAnswersNothing();
};
