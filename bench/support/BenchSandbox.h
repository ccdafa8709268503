#pragma once

class QTemporaryDir;

namespace bench {

// Points HOME, the XDG folders and TMPDIR into folders of `sandbox`, leaves
// the session bus (the secrets go to the settings file) and lets the client
// log as shipped. False when the sandbox could not be made.
bool EnterSandbox(const QTemporaryDir& sandbox);

// The session the client keeps after `user_id` of the demo platform logged
// in, in the organisation the demo user is in; with the first-run tips over
// the main window dismissed when `dismiss_tips`.
void SaveDemoSession(int user_id, bool dismiss_tips);

// No saved session: the client starts at the login window.
void RemoveSavedSession();

}  // namespace bench
