/*
 * Declares two cases on registered windows being destroyed or replaced.
 */
#pragma once
#include <QObject>

class AccessHelpersTest : public QObject {
    Q_OBJECT
private slots:
    void DestroyedWindowsAreForgotten();
    void ReplacedWindowIsNotClearedByItsPredecessor();
};
