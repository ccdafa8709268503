#pragma once

#include <QString>

class MainForm;

namespace mwtest {

// Opens the main window for the logged-in demo user as the login window
// does, lets it fill the screen, waits until its lists and their pictures
// have arrived, and gives a few circles unread counts: one moves to the top
// of its section, one shows the dots of a large count, one lies outside the
// organisations, and the open circle gets its banner. Null on time-out.
MainForm* OpenDemoMainWindow();

// What a picture-taking process of its own does: the client's services, the
// CA and the session that the test program left in the environment, then
// OpenDemoMainWindow. Null, with a warning, when a step failed.
MainForm* OpenDemoMainWindowInProbe();

// Opens the main menu as a hover over the user's portrait does, and closes it
// as the pointer leaving for the screen's corner does.
void HoverUserPortrait(MainForm* window);
void LeaveUserPortrait(MainForm* window);

// Shows every tip form of the window's guidance in turn and saves a picture
// of the window with it as <folder>/tip_<class>.png. Each tip's picture must
// show at its label's size with the window's pixel ratio. False, with what
// went wrong in `problem`, otherwise.
bool SaveTipPictures(MainForm* window, const QString& folder, QString* problem);

}  // namespace mwtest
