#pragma once

#include <QObject>

// The road of scripts/run walked by a scripted user in the client
// (endtoend_road): log in, open a circle, post with an image, comment, open a
// notice, log out. Neither the client's log nor any file under its settings,
// data and cache folders may then hold, in any common encoding, a session id,
// CSRF token, upload token or push address the platform handed out, the
// password, or a value the client put in the secret store.
class SecretRoadTest : public QObject {
    Q_OBJECT
private slots:
    void WholeRoadLeavesNoSecret_data();
    void WholeRoadLeavesNoSecret();
};
