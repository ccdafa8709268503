#pragma once

#include <QString>
#include <QStringList>

class MainForm;

namespace circlestest {

// Takes pictures of the circle page's feed of activity cards in the demo main
// window, on the circle with activities of every kind: the whole feed once
// every page has come (feed_every_kind, the feed's column as tall as all its
// cards), a card with its comment panel open (feed_comment_panel) and the
// banner of a failed post over the feed (feed_failure_banner, both as large
// as the window). Saved as <folder>/<scene>.png; false, with what went wrong
// in `problem`, otherwise.
bool SaveFeedScenes(MainForm* window, const QString& folder, QString* problem);

// The scenes' names, in the order they are taken; the first is the tall one.
QStringList FeedSceneNames();

}  // namespace circlestest
