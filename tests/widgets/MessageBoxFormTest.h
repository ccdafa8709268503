/*
 * Declares the message box test slots; a slot ending in _data fills the table that its namesake
 * runs through.
 */
#pragma once

#include <QObject>

class MessageBoxFormTest : public QObject {
    Q_OBJECT

private slots:
    /* Qt Test calls init before and cleanup after each data row, so rows do not share queued
       answers. */
    void init();
    void cleanup();
    void ContentByType_data();
    void ContentByType();
    void ButtonsAnswer_data();
    void ButtonsAnswer();
    void ToastClosesItselfAfterTwoSeconds();
    void LaysItselfOverCurrentWindow_data();
    void LaysItselfOverCurrentWindow();
    void SeamAnswersAndRecords();
    void QuestionAndToastHelpers();
    void SeamAnswersFromInsideTheOpenBox_data();
    void SeamAnswersFromInsideTheOpenBox();
    void GuardedQuestionNeedsWhatItActsOn_data();
    void GuardedQuestionNeedsWhatItActsOn();
    void ShowsTextAsPlainText();
    void LongTextShowsWhole_data();
    void LongTextShowsWhole();
};
