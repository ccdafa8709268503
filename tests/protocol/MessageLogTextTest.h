/*
 * Declares a Qt Test class whose private slots are the test cases; a slot ending in _data fills
 * the table of rows for the slot of the same name without that ending.
 */
#pragma once

#include <QObject>

// Log renderings of whole messages never show a secret.
class MessageLogTextTest : public QObject {
    Q_OBJECT

private slots:
    void SecretFieldNames_data();
    void SecretFieldNames();
    void MasksSecretsAtAnyDepth_data();
    void MasksSecretsAtAnyDepth();
    void PlainMessagesRenderAsTheRuntimeDoes();
    void ThreadsRenderTheSameMaskedText();
    void FilledMessagesRenderAsTheMaskedRuntimePrinter_data();
    void FilledMessagesRenderAsTheMaskedRuntimePrinter();
    void WireBytesRenderAsTheParsedMessage_data();
    void WireBytesRenderAsTheParsedMessage();
    void UnknownFieldsRenderAsTheRuntimeDoes();
};
