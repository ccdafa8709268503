/*
 * Declares the Qt Test slots for a list form; a slot ending in _data fills its namesake's table.
 */
#pragma once

#include <QObject>

class ListFormTest : public QObject {
    Q_OBJECT

private slots:
    void SelectionRules_data();
    void SelectionRules();
    void RowsLiveInLayoutOrder();
    void RowsInBoxesKeepTheirOrder();
    void OverlayScrollBarFollowsContent();
    void ClearedWhileHiddenOpensAtItsTop_data();
    void ClearedWhileHiddenOpensAtItsTop();
};
