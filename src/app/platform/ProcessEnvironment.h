#pragma once

// Process-wide environment the client sets for itself and its children
// (ffmpeg, ping) before the application object exists.
void SetProcessEnvironment();

// True when the process runs with the rights of the super-user.
bool RunningAsRoot();
