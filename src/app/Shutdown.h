#pragma once

class SingleApplication;

// The end of a run, once the event loop has returned `exit_code`, in this
// order: every window hides at once; the process stops listening as the
// running instance (a start meanwhile waits for its end, SingleApplication);
// the picture loads and downloads still running end;
// the real-time connections end; the uploads and other background work left
// on the thread pool get at most ShutdownSettings::UploadWaitMs() to finish;
// the worker threads end while the application object still delivers their
// last jobs (the pre-posted report manager's, started by the main window
// after the database's; the database's, so no singleton is destroyed while
// it runs a slot; the secret store's). Returns `exit_code` for main to
// return, or, when background work still runs, ends the process with it
// there: the application object's destruction would wait for that work.
int EndClient(SingleApplication& app, int exit_code);
