#pragma once

// How the client ends, settings of the group "shutdown", read on each call
// (so a test may change them). A value that is absent, not a whole number or
// not positive gives the default.
class ShutdownSettings {
public:
    // How long a quit waits, with its window already gone, for the uploads
    // and other background work it leaves before the process ends without
    // them: "shutdown/upload_wait_ms", 5000.
    static int UploadWaitMs();
};
