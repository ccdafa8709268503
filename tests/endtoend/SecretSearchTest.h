#pragma once

#include <QObject>

// The search the road's verdict rests on finds a secret in every form it
// claims to know, inside other text, and nothing in text without it.
class SecretSearchTest : public QObject {
    Q_OBJECT
private slots:
    void FindsEachForm_data();
    void FindsEachForm();
};
