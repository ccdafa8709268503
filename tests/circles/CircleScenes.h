#pragma once

#include <QString>

class MainForm;

namespace circlestest {

// Takes pictures of the demo main window with the circle forms: the circle
// page with a full feed, the search popup, the creation
// form, the member page, the invitation picker and the share card, saved as
// <folder>/<scene>.png. False, with what went wrong in `problem`, otherwise.
bool SaveCircleScenes(MainForm* window, const QString& folder, QString* problem);

// The scenes' names, in the order they are taken.
QStringList CircleSceneNames();

// Clicks the circle's row in the main window's circle list and waits until
// the circle page shows that circle. False when the list has no such row.
bool SelectCircle(MainForm* window, int group_id);

}  // namespace circlestest
