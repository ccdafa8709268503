#pragma once

#include <QObject>

// What the comment box, the reply box and the live report's bullet input
// let through, and the toast that refuses the rest.
class CommentTextTest : public QObject {
    Q_OBJECT

private slots:
    void ChecksText_data();
    void ChecksText();
};
